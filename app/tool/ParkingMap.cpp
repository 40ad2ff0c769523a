#include "tool/ParkingMap.h"

#include "Scripts/Border.h"
#include "Scripts/Destroy.h"
#include "Scripts/GameManager.h"
#include "Scripts/PlayerControl.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "tool/ScreenView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// The side of one parking bay: the shipped lots place every car and obstacle on this grid.
constexpr float kCell = 1.5f;
// Characters a bay takes on the map.
constexpr int kCellWidth = 4;

struct Lot {
    float left = 0, right = 0, bottom = 0, top = 0; // the inner edges of the borders
    int columns = 0, rows = 0;
};

struct Piece {
    float x = 0, z = 0;
    std::string glyph; // up to three characters
    const GameObject* car = nullptr;
};

// The lot inside the borders: a border longer along x bounds it at the top or bottom, one
// longer along z at a side.
std::optional<Lot> LotInside(const std::vector<const GameObject*>& borders) {
    std::vector<float> sides, ends;
    Lot lot;
    float thickX = 0, thickZ = 0;
    for (const GameObject* border : borders) {
        const auto* box = border->GetComponent<BoxCollider>();
        if (!box)
            continue;
        const Vector3 p = border->transform().position();
        if (box->size.x < box->size.z) {
            sides.push_back(p.x);
            thickX = box->size.x / 2;
        } else {
            ends.push_back(p.z);
            thickZ = box->size.z / 2;
        }
    }
    if (sides.size() < 2 || ends.size() < 2)
        return std::nullopt;
    lot.left = *std::min_element(sides.begin(), sides.end()) + thickX;
    lot.right = *std::max_element(sides.begin(), sides.end()) - thickX;
    lot.bottom = *std::min_element(ends.begin(), ends.end()) + thickZ;
    lot.top = *std::max_element(ends.begin(), ends.end()) - thickZ;
    lot.columns = static_cast<int>(std::lround((lot.right - lot.left) / kCell));
    lot.rows = static_cast<int>(std::lround((lot.top - lot.bottom) / kCell));
    if (lot.columns <= 0 || lot.rows <= 0)
        return std::nullopt;
    return lot;
}

// The bay index of a coordinate along an axis of `count` bays centred between `low` and `high`.
int Bay(float v, float low, float high, int count) {
    const float centre = (low + high) / 2;
    return static_cast<int>(std::lround((v - centre) / kCell + (count - 1) / 2.0f));
}

// A car's short name on the map: the digits its name ends in, else its first letter.
std::string ShortName(const std::string& name) {
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    return digits < name.size() ? name.substr(digits) : name.substr(0, 1);
}

// Seen from above with world z up the screen.
char Arrow(Vector3 forward) {
    if (std::abs(forward.x) > std::abs(forward.z))
        return forward.x > 0 ? '>' : '<';
    return forward.z > 0 ? '^' : 'v';
}

std::string CellText(const std::string& glyph) {
    std::string cell = " " + glyph;
    cell.resize(kCellWidth, ' ');
    return cell;
}

void TrimRight(std::string& line) {
    line.erase(line.find_last_not_of(' ') + 1);
}

struct Scene {
    std::vector<const GameObject*> borders, exits;
    std::vector<Piece> pieces;
};

Scene Collect() {
    Scene scene;
    gametool::VisitShown([&](GameObject& go) {
        if (go.GetComponent<::Border>())
            scene.borders.push_back(&go);
        if (go.GetComponent<::Destroy>())
            scene.exits.push_back(&go);
        const Vector3 p = go.transform().position();
        if (go.CompareTag("Player") && go.GetComponent<PlayerControl>()) {
            scene.pieces.push_back(
                {p.x, p.z, Arrow(go.transform().forward()) + ShortName(go.name), &go});
        } else if (go.CompareTag("Obstacle")) {
            scene.pieces.push_back({p.x, p.z, "##"});
        }
        return true;
    });
    return scene;
}

// The bay (column, row from the top) of a point, if it lies in the lot.
std::optional<std::pair<int, int>> BayOf(const Lot& lot, float x, float z) {
    const int c = Bay(x, lot.left, lot.right, lot.columns);
    const int r = lot.rows - 1 - Bay(z, lot.bottom, lot.top, lot.rows);
    if (c < 0 || c >= lot.columns || r < 0 || r >= lot.rows)
        return std::nullopt;
    return std::pair{c, r};
}

// The rows of the map: a margin bay on either side for exits, the borders, the bays.
std::vector<std::string> Draw(const Lot& lot, const Scene& scene) {
    const std::string margin(kCellWidth, ' ');
    std::vector<std::string> bays(lot.rows, std::string(lot.columns * kCellWidth, ' '));
    for (std::string& row : bays)
        for (int c = 0; c < lot.columns; ++c)
            row.replace(c * kCellWidth, kCellWidth, CellText("."));
    for (const Piece& piece : scene.pieces)
        if (const auto bay = BayOf(lot, piece.x, piece.z))
            bays[bay->second].replace(bay->first * kCellWidth, kCellWidth, CellText(piece.glyph));
    std::string above(margin.size() + 1 + bays[0].size() + 1, ' '), below = above;
    std::vector<std::string> leftMargin(lot.rows, margin), rightMargin(lot.rows, margin);
    const int width = lot.columns * kCellWidth;
    for (const GameObject* exit : scene.exits) {
        const Vector3 p = exit->transform().position();
        const int at = static_cast<int>(std::lround((p.x - lot.left) / kCell * kCellWidth));
        const int start = std::clamp(at - kCellWidth / 2, 0, width - kCellWidth);
        const int row =
            std::clamp(lot.rows - 1 - Bay(p.z, lot.bottom, lot.top, lot.rows), 0, lot.rows - 1);
        if (p.z > lot.top)
            above.replace(margin.size() + 1 + start, kCellWidth, "EXIT");
        else if (p.z < lot.bottom)
            below.replace(margin.size() + 1 + start, kCellWidth, "EXIT");
        else if (p.x < lot.left)
            leftMargin[row] = "EXIT";
        else if (p.x > lot.right)
            rightMargin[row] = "EXIT";
    }
    const std::string edge = margin + "+" + std::string(width, '-') + "+";
    std::vector<std::string> lines{above, edge};
    for (int r = 0; r < lot.rows; ++r)
        lines.push_back(leftMargin[r] + "|" + bays[r] + "|" + rightMargin[r]);
    lines.push_back(edge);
    lines.push_back(below);
    for (std::string& line : lines)
        TrimRight(line);
    std::erase_if(lines, [](const std::string& line) { return line.empty(); });
    return lines;
}

const char* Facing(char arrow) {
    switch (arrow) {
    case '^':
        return "up: swipe it up or down";
    case 'v':
        return "down: swipe it up or down";
    case '<':
        return "left: swipe it left or right";
    default:
        return "right: swipe it left or right";
    }
}

} // namespace

void PrintParkingMap(std::ostream& out) {
    // Once won, the lot is empty behind the win panel.
    if (const GameManager* parking = GameManager::instance.get(); !parking || parking->isActive)
        return;
    const Scene scene = Collect();
    const std::optional<Lot> lot = LotInside(scene.borders);
    if (!lot)
        return;
    for (const std::string& line : Draw(*lot, scene))
        out << "  " << line << "\n";
    std::string leaving;
    for (const Piece& piece : scene.pieces)
        if (piece.car && !BayOf(*lot, piece.x, piece.z))
            leaving += " " + piece.car->name;
    if (!leaving.empty())
        out << "  on the way out:" << leaving << "\n";
    const auto first = std::find_if(scene.pieces.begin(), scene.pieces.end(),
                                    [](const Piece& piece) { return piece.car; });
    if (first != scene.pieces.end())
        out << "  " << first->glyph << " is \"" << first->car->Path() << "\" facing "
            << Facing(first->glyph[0]) << " (a swipe across its axis does nothing)\n";
    out << "  ## an obstacle; a car that reaches a border is driven round the lot to the EXIT\n";
}
