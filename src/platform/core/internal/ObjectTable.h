#pragma once

// Shared by the engine layer's sources only: game code includes the public headers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Who owns the objects: the roots in scene order, the per-tag index and the scene handles.
// Scene handle 0 holds persistent objects.
namespace ObjectTable {

// A new object; dormant ones (templates, scenes being built) are never active and never found.
GameObject& Create(std::string name, Transform* parent, int sceneHandle, bool dormant);
[[nodiscard]] std::uint64_t NextSeq();
[[nodiscard]] int ActiveSceneHandle();
void SetActiveSceneHandle(int handle);

// A dormant root comes to life as a root of the world.
void AddRoot(GameObject& root);
void SetParent(GameObject& child, GameObject* parent);
// Moves the object to the tag's list, at its place by creation order.
void SetTag(GameObject& go, std::string_view tag);
void CopyTag(GameObject& to, const GameObject& from);
void MakePersistent(GameObject& go);

[[nodiscard]] GameObject* FindByPath(std::string_view path);
// The object at a path ("/Root/Child") below one of the given roots.
[[nodiscard]] GameObject* FindInRoots(const std::vector<GameObject*>& roots, std::string_view path);
[[nodiscard]] GameObject* FindByName(std::string_view name);
[[nodiscard]] const std::vector<GameObject*>* TagList(std::string_view tag);
// Roots of a scene (live or dormant), in creation order.
[[nodiscard]] std::vector<GameObject*> RootsOfScene(int sceneHandle);
// Every root, live or dormant, in creation order.
[[nodiscard]] std::vector<GameObject*> AllRoots();

// Takes a root out of the tree; the objects stay owned.
void Unlink(GameObject& go);
// Takes several roots out of the tree at once, none inside another's subtree.
void UnlinkAll(const std::vector<GameObject*>& objects);
// Frees one object whose components are gone and whose children were freed.
void Free(GameObject& go);
// Closes the holes that make half the table or half a tag's list: after a scene goes, so that
// the objects made next do not pay for them.
void CloseHoles();
[[nodiscard]] std::size_t Count();
void Reset();

} // namespace ObjectTable

} // namespace engine
