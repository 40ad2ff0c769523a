// Every example of `help` run in the scene it names, and every command block of the README run
// through the `game` executable as its first line says: no line fails but the ones the text
// says fail.

#include "GameRun.h"
#include "Script/LevelsTT.h"
#include "platform/core/ShippedContent.h"
#include "platform/testing/World.h"
#include "tool/CommandInterpreter.h"
#include "tool/GameLoop.h"
#include "tool/GameState.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using gametool::CommandInterpreter;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string FirstWord(const std::string& line) {
    const auto start = line.find_first_not_of(' ');
    if (start == std::string::npos)
        return "";
    return line.substr(start, line.find(' ', start) - start);
}

// The command words of the help text: each usage line is indented by two spaces.
bool IsCommand(const std::string& word) {
    const std::string help(CommandInterpreter::CommandHelp());
    return help.starts_with("  " + word + " ") ||
           help.find("\n  " + word + " ") != std::string::npos;
}

// One example of the help text:
// "COMMAND   (in SCENE[, level N][, after COMMAND][; by path: COMMAND])".
struct Example {
    std::vector<std::string> commands;
    std::string scene; // empty: any scene
    int level = 0;
    std::string before; // what brings the scene to where the example applies
};

// The text after `prefix` in `text` up to the first of `stops`, if `prefix` is there.
std::string After(const std::string& text, const std::string& prefix, const char* stops = "") {
    const auto at = text.find(prefix);
    if (at == std::string::npos)
        return "";
    const auto start = at + prefix.size();
    return text.substr(start, text.find_first_of(stops, start) - start);
}

std::vector<Example> HelpExamples() {
    constexpr std::string_view kExample = "e.g. ";
    constexpr std::string_view kNote = "   (";
    std::vector<Example> examples;
    for (const std::string& line : Lines(std::string(CommandInterpreter::CommandHelp()))) {
        const auto start = line.find(kExample);
        if (start == std::string::npos)
            continue;
        const std::string text = line.substr(start + kExample.size());
        const auto noteAt = text.find(kNote);
        Example example{{text.substr(0, noteAt)}, "", 0, ""};
        if (noteAt != std::string::npos) {
            const std::string note = text.substr(noteAt + kNote.size());
            if (note.starts_with("in "))
                example.scene = After(note, "in ", ",;)");
            if (const std::string level = After(note, ", level ", ",;)"); !level.empty())
                example.level = std::stoi(level);
            example.before = After(note, ", after ", ";)");
            if (const std::string byPath = After(note, "by path: ", ")"); !byPath.empty())
                example.commands.push_back(byPath);
        }
        examples.push_back(example);
    }
    return examples;
}

TEST(ReadmeExamples, EveryHelpExampleWorksInTheSceneItNames) {
    const std::vector<Example> examples = HelpExamples();
    ASSERT_FALSE(examples.empty());
    for (const Example& example : examples) {
        for (const std::string& command : example.commands) {
            SCOPED_TRACE(command);
            if (example.scene.empty()) {
                EXPECT_EQ(command.find('/'), std::string::npos)
                    << "an example that names an object says in which scene it applies";
            }
            engine::testing::World world;
            ASSERT_TRUE(world.LoadScene(0));
            LevelsTT::LevelNo = example.level;
            gametool::GameLoop loop{gametool::GameLoop::Settings{}};
            std::ostringstream out, err;
            CommandInterpreter interpreter(loop, out, err);
            RunSummary summary;
            CommandInterpreter::SetSummaryReport([&](std::ostream& o) { summary.Print(o); });
            // The boot scene's managers come first, as in the game.
            interpreter.Execute("wait 1", "help", 1);
            if (!example.scene.empty())
                interpreter.Execute("load " + example.scene, "help", 2);
            if (!example.before.empty())
                interpreter.Execute(example.before, "help", 3);
            interpreter.Execute(command, "help", 4);
            CommandInterpreter::SetSummaryReport(nullptr);
            EXPECT_EQ(err.str(), "");
        }
    }
}

// A command block of the README: its first line "# [NAME: ]scripts/play.sh ARGS", the commands,
// and the lines it says fail ("an error" in their comment).
struct Block {
    std::string args;
    std::vector<std::string> lines;
    std::set<int> failing; // line numbers in the script made of `lines`
};

std::vector<Block> ReadmeBlocks() {
    std::ifstream in(engine::ShippedContentRoot().parent_path() / "README.md");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Block> blocks;
    bool inBlock = false;
    Block* block = nullptr;
    for (const std::string& line : Lines(text.str())) {
        if (line.starts_with("```")) {
            inBlock = !inBlock;
            block = nullptr;
            continue;
        }
        if (!inBlock)
            continue;
        constexpr std::string_view kPlay = "scripts/play.sh";
        if (const auto play = line.find(kPlay);
            !block && line.starts_with("#") && play != std::string::npos) {
            blocks.push_back({line.substr(play + kPlay.size()), {}, {}});
            block = &blocks.back();
            continue;
        }
        if (!block)
            continue;
        block->lines.push_back(line);
        const auto comment = line.find(" #");
        if (comment != std::string::npos && line.find("an error", comment) != std::string::npos)
            block->failing.insert(static_cast<int>(block->lines.size()));
    }
    return blocks;
}

// The block's arguments for a run of its lines as a script on a store of its own.
std::string RunArguments(const std::string& args, const fs::path& script, const fs::path& prefs) {
    std::istringstream in(args);
    std::string word, result;
    while (in >> word) {
        if (word == "--script" || word == "--prefs")
            in >> word; // replaced below
        else if (word != "--interactive")
            result += word + " ";
    }
    return result + "--script " + script.string() + " --prefs " + prefs.string();
}

TEST(ReadmeExamples, EveryCommandBlockOfTheReadmeFailsOnlyWhereItSaysSo) {
    const std::vector<Block> blocks = ReadmeBlocks();
    ASSERT_GE(blocks.size(), 3u);
    const fs::path dir = fs::temp_directory_path() / ("readme-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string waiting;
    int number = 0;
    for (const Block& block : blocks) {
        SCOPED_TRACE("block " + std::to_string(++number) + ": play.sh" + block.args);
        std::string unknown;
        for (const std::string& line : block.lines)
            if (const std::string word = FirstWord(line);
                !word.empty() && word[0] != '#' && !IsCommand(word))
                unknown = word;
        if (!unknown.empty()) {
            waiting += " " + unknown;
            continue;
        }
        const fs::path script = dir / ("block" + std::to_string(number) + ".txt");
        std::ofstream(script) << [&] {
            std::string s;
            for (const std::string& line : block.lines)
                s += line + "\n";
            return s;
        }();
        const auto run = game_run::RunGame(
            RunArguments(block.args, script, dir / ("block" + std::to_string(number) + ".sqlite")));
        std::set<int> failed;
        const std::string where = script.string() + ":";
        for (const std::string& line : Lines(run.output))
            if (line.starts_with(where) && line.find(": error: ") != std::string::npos)
                failed.insert(std::stoi(line.substr(where.size())));
        EXPECT_EQ(failed, block.failing) << run.output;
    }
    fs::remove_all(dir);
    if (!waiting.empty())
        GTEST_SKIP() << "blocks that use commands this build lacks:" << waiting;
}

} // namespace
