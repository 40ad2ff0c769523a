/*
 * Checks two profile editors, Profile and ProfileMenu, against the same generated scene, and then
 * the storage of the typed name on disk. Editor writes the scene for the requested type;
 * ProfileEditors loads it, and the component starts only when a frame is stepped. Choices are
 * compared in the preference store and in rows of pictures, where an enabled image marks the
 * selected index. NameRoundTrip works with its own world and a store file, which it closes and
 * opens again to compare the contents.
 */
#include "../prefs/PrefsTestSupport.h"

#include "Script/Profile.h"
#include "Script/ProfileMenu.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/testing/World.h"
#include "platform/time/Time.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using engine::PlayerPrefs;
using Json = nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Rows of three pictures per choice ("/Marks/Character/0" ...), pages "/Pages/0" to "/Pages/2"
// (page 1 authored active), a name field and label and a click sound; a ProfileMenu also gets
// the rows of shown pictures ("/Shown/Character/0" ...).
std::string Editor(const std::string& type) {
    // Builds the paths for one list of the editor. They have to match the names that rowObjects
    // and the scene below give the objects.
    auto row = [](const std::string& root, const std::string& group) {
        Json paths = Json::array();
        for (int i = 0; i < 3; ++i)
            paths.push_back("/" + root + "/" + group + "/" + std::to_string(i));
        return paths;
    };
    // The images are left enabled, so a row reads 111 until an editor has marked its choice.
    auto rowObjects = [](const std::string& group) {
        Json images = Json::array();
        for (int i = 0; i < 3; ++i)
            images.push_back({{"name", std::to_string(i)}, {"components", {{{"type", "Image"}}}}});
        return Json{{"name", group}, {"children", images}};
    };
    Json editor = {{"type", type},
                   {"AllPannel", {"/Pages/0", "/Pages/1", "/Pages/2"}},
                   {"Name", "/Field"},
                   {"Name1", "/Label"},
                   {"SelCharacter", row("Marks", "Character")},
                   {"SelFlag", row("Marks", "Flag")},
                   {"GenderSel", row("Marks", "Gender")},
                   {"frame", row("Marks", "Frame")}};
    Json shown = Json::array();
    // The two types take different fields: Profile gets the click sound, ProfileMenu the four rows
    // of shown pictures.
    if (type == "Profile") {
        editor["clicksound"] = "/Click";
    } else {
        editor["ShowCharacter"] = row("Shown", "Character");
        editor["Showflag"] = row("Shown", "Flag");
        editor["Gendershow"] = row("Shown", "Gender");
        editor["frameshow"] = row("Shown", "Frame");
    }
    Json groups = Json::array();
    // The same four groups go under both Marks and Shown. Shown therefore exists for Profile too,
    // where no field refers to it, so a test can check that it stays untouched.
    for (const char* g : {"Character", "Flag", "Gender", "Frame"})
        groups.push_back(rowObjects(g));
    Json scene = {
        {"assets", {{{"type", "AudioClip"}, {"name", "Click"}}}},
        {"objects",
         {{{"name", "Editor"}, {"components", {editor}}},
          {{"name", "Field"}, {"components", {{{"type", "InputField"}}}}},
          {{"name", "Label"}, {"components", {{{"type", "Text"}}}}},
          {{"name", "Click"},
           {"components", {{{"type", "AudioSource"}, {"clip", "Click"}, {"playOnAwake", false}}}}},
          {{"name", "Pages"},
           {"children",
            {{{"name", "0"}, {"active", false}},
             {{"name", "1"}},
             {{"name", "2"}, {"active", false}}}}},
          {{"name", "Marks"}, {"children", groups}},
          {{"name", "Shown"}, {"children", groups}}}}};
    return scene.dump();
}

class ProfileEditors : public ::testing::Test {
protected:
    void Open(const std::string& type) {
        // Only loads. No frame is stepped, so a test can still look at the authored state or write
        // stored values before start-up.
        auto diagnostics = world_.LoadSceneText(Editor(type), "Profile");
        ASSERT_THAT(diagnostics, IsEmpty());
    }
    // Which images of a row are enabled, as "010".
    [[nodiscard]] std::string Row(const std::string& root, const std::string& group) const {
        // Reads the image component's enabled flag, not the active flag of its object; Pages below
        // does the opposite.
        std::string out;
        for (int i = 0; i < 3; ++i)
            out += world_.Get<engine::Image>("/" + root + "/" + group + "/" + std::to_string(i))
                           .enabled()
                       ? '1'
                       : '0';
        return out;
    }
    [[nodiscard]] std::string Pages() const {
        std::string out;
        for (int i = 0; i < 3; ++i)
            out += world_.Get("/Pages/" + std::to_string(i)).activeSelf() ? '1' : '0';
        return out;
    }
    engine::InputField& Field() { return world_.Get<engine::InputField>("/Field"); }
    [[nodiscard]] const std::string& Label() const {
        return world_.Get<engine::Text>("/Label").text;
    }

    engine::testing::World world_;
};

TEST_F(ProfileEditors, ProfileStartsOnAnEmptyStoreWithEntryZeroMarked) {
    // Leaves a changed time scale and a stored Homeeee key for start-up to clear; the ProfileMenu
    // test uses the same two values to show that its editor keeps them.
    engine::Time::timeScale = 0.5f;
    PlayerPrefs::SetInt("Homeeee", 3);
    Open("Profile");
    EXPECT_EQ(Row("Marks", "Character"), "111") << "before its start-up";
    world_.StepFrames(1);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey("Homeeee"));
    EXPECT_EQ(Field().text(), "");
    EXPECT_TRUE(PlayerPrefs::HasKey("Name"));
    // The fallback "unset" separates an empty name that was stored from a key that does not exist.
    EXPECT_EQ(PlayerPrefs::GetString("Name", "unset"), "");
    for (const char* group : {"Character", "Flag", "Gender", "Frame"})
        EXPECT_EQ(Row("Marks", group), "100") << group;
    EXPECT_EQ(Pages(), "010") << "as authored";
}

TEST_F(ProfileEditors, ProfileMenuStartClearsEveryPictureAndPageThenShowsTheStoredChoices) {
    engine::Time::timeScale = 0.5f;
    PlayerPrefs::SetInt("Homeeee", 3);
    // Only Flag is stored, so its rows show 001, while Character has no key and falls back to
    // entry 0, giving 100.
    PlayerPrefs::SetInt("Flag", 2);
    PlayerPrefs::SetString("Name", "Ann");
    Open("ProfileMenu");
    world_.StepFrames(1);
    EXPECT_EQ(engine::Time::timeScale, 0.5f) << "left alone";
    EXPECT_TRUE(PlayerPrefs::HasKey("Homeeee"));
    // Page 1 is authored active, so 000 shows that start-up hides it; Profile leaves it as it is.
    EXPECT_EQ(Pages(), "000");
    EXPECT_EQ(Field().text(), "Ann");
    EXPECT_EQ(Label(), "Ann");
    for (const char* root : {"Marks", "Shown"}) {
        EXPECT_EQ(Row(root, "Character"), "100") << root;
        EXPECT_EQ(Row(root, "Flag"), "001") << root;
    }
    // Selected brings back a single page by its index, here the last one.
    world_.Get<ProfileMenu>("/Editor").Selected(2);
    EXPECT_EQ(Pages(), "001");
}

// One operation of one editor, with the key it stores under and the picture row it marks. The key
// is a column of its own because it can differ from the operation: Frame stores under Framee.
struct Choice {
    const char* type;
    const char* op;
    const char* key;
    const char* group;
};
void PrintTo(const Choice& c, std::ostream* out) {
    *out << c.type << "." << c.op;
}

class Choices : public ProfileEditors, public ::testing::WithParamInterface<Choice> {};

TEST_P(Choices, StoreTheIndexAndMarkItAlone) {
    const Choice& c = GetParam();
    Open(c.type);
    world_.StepFrames(1);
    // The operation is called by name with a JSON argument, as a scene binding would do it, so one
    // test body serves both editor types.
    auto& editor = *world_.Get("/Editor").components().front();
    const Json two = 2;
    (void)engine::CallOp(editor, c.op, &two);
    EXPECT_EQ(PlayerPrefs::GetInt(c.key), 2);
    EXPECT_EQ(Row("Marks", c.group), "001");
    const bool menu = std::string(c.type) == "ProfileMenu";
    EXPECT_EQ(Row("Shown", c.group), menu ? "001" : "111") << "Profile has no shown pictures";
    // Only Profile has a click sound in its fields; for ProfileMenu the source must stay silent.
    EXPECT_EQ(world_.Get<engine::AudioSource>("/Click").isPlaying(), !menu);
    world_.StepFrames(1);
    EXPECT_EQ(Row("Marks", c.group), "001") << "kept by the per-frame marking";

    // An index without a picture is an authoring fault: stored, then the mark fails.
    const Json five = 5;
    // Rows have three pictures, so 5 has nothing to mark. The new value found in the store after
    // the exception shows that storing comes before marking, and that it is not undone.
    EXPECT_THROW((void)engine::CallOp(editor, c.op, &five), engine::IndexOutOfRangeError);
    EXPECT_EQ(PlayerPrefs::GetInt(c.key), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Profile, Choices,
    ::testing::Values(Choice{"Profile", "Character", "Character", "Character"},
                      Choice{"Profile", "Flag", "Flag", "Flag"},
                      Choice{"Profile", "Gender", "Gender", "Gender"},
                      Choice{"Profile", "Frame", "Framee", "Frame"},
                      Choice{"ProfileMenu", "Character", "Character", "Character"},
                      Choice{"ProfileMenu", "Flag", "Flag", "Flag"},
                      Choice{"ProfileMenu", "Gender", "Gender", "Gender"},
                      Choice{"ProfileMenu", "Frame", "Framee", "Frame"}),
    [](const auto& info) { return std::string(info.param.type) + info.param.op; });

// Follows one typed name through both editors, frame by frame. The order inside their per-frame
// work decides when the label catches up: Profile copies the stored name to the label first and
// stores the field afterwards, so "Ann" appears one frame late. ProfileMenu shows "Bo" in the same
// frame.
TEST_F(ProfileEditors, TypedNameIsStoredInItsFrameAndLabelledByEachEditorInItsOrder) {
    Open("Profile");
    world_.StepFrames(1);
    Field().SetText("Ann");
    world_.StepFrames(1);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "Ann");
    EXPECT_EQ(Label(), "") << "Profile shows the stored name before it stores the field";
    world_.StepFrames(1);
    EXPECT_EQ(Label(), "Ann");

    // Loads a new scene, so Field and Label look their objects up again on each call instead of
    // keeping references.
    Open("ProfileMenu");
    world_.StepFrames(1);
    Field().SetText("Bo");
    world_.StepFrames(1);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "Bo");
    EXPECT_EQ(Label(), "Bo");
}

// The name goes through a store on disk: flushed at the frame's end, read back after a reopen,
// byte for byte, and no other key changes.
class NameRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(NameRoundTrip, SurvivesAFlushAndReopenAndTouchesNoOtherKey) {
    engine::prefs_test::TempDir dir;
    const auto path = dir.Path() / "prefs.sqlite";
    const std::string name = GetParam();
    // Declared outside the block so that the entries outlive the world they were read from.
    std::vector<engine::PrefsStore::Entry> others;
    {
        // The block ends this world before the file is opened again, so the values compared later
        // come from disk and not from memory.
        engine::testing::World world({.prefsPath = path});
        // Three neighbours of different types, one with a key that begins like Name, so that a
        // write to the wrong row or a prefix match would show.
        PlayerPrefs::SetInt("TotalCash", 700);
        PlayerPrefs::SetString("Name2", "other");
        PlayerPrefs::SetFloat("Sound_", 0.5f);
        ASSERT_THAT(world.LoadSceneText(Editor("Profile"), "Profile"), IsEmpty());
        // The first frame runs start-up with an empty field; the text is set after it, and the
        // second frame stores it.
        world.StepFrames(1);
        world.Get<engine::InputField>("/Field").SetText(name);
        world.StepFrames(1);
        for (auto& e : engine::PrefsStore::Dump())
            if (e.key != "Name")
                others.push_back(e);
    }
    engine::PrefsStore::Open(path);
    EXPECT_EQ(PlayerPrefs::GetString("Name", "unset"), name);
    std::vector<engine::PrefsStore::Entry> after;
    for (auto& e : engine::PrefsStore::Dump())
        if (e.key != "Name")
            after.push_back(e);
    // Stops the test if the sizes differ, because the loop below indexes both lists by position.
    ASSERT_EQ(after.size(), others.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].key, others[i].key);
        EXPECT_EQ(after[i].i, others[i].i);
        EXPECT_EQ(after[i].f, others[i].f);
        EXPECT_EQ(after[i].s, others[i].s);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 700);
    // The test opened the store itself, outside any world, so it also closes it, before the
    // directory object is destroyed.
    engine::PrefsStore::Close();
}

// Names that could break on the way to disk: empty, with a line break, shaped like an assignment
// or an SQL statement, with multi-byte characters, with a zero byte inside, and 10000 characters
// long. The length 10 is given because a plain C string would end at the zero byte, after "nul".
// Cases are named by number, since test names may not contain such characters.
INSTANTIATE_TEST_SUITE_P(Profile, NameRoundTrip,
                         ::testing::Values(std::string(), "line\nbreak", "TotalCash=99999",
                                           "x'); DELETE FROM prefs; --", "名前 Ünïcødé 🚜",
                                           std::string("nul\0inside", 10), std::string(10000, 'n')),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

} // namespace
