/*
 * Turns one line of text into a command table entry and its arguments, without running anything.
 * Tokenize cuts the words, then Parse looks up the first and checks the number of the others.
 * Check takes the same path and keeps just the error, so it agrees with what Execute would report
 * before running the line.
 */
#include "tool/CommandInterpreter.h"
#include "tool/CommandTable.h"
#include "tool/CommandText.h"

#include <algorithm>
#include <cctype>

using namespace engine;

namespace gametool {

namespace {

using Token = CommandInterpreter::Token;

// Splits a line into words; double quotes hold a word with spaces, '#' at a word's start begins
// a comment. Returns an error for an unclosed quote; `end` is where the command text ends.
std::string Tokenize(std::string_view line, std::vector<Token>& out, std::size_t& end) {
    std::size_t i = 0;
    end = 0;
    while (i < line.size()) {
        // The cast matters for bytes above 127, as in UTF-8 text, because isspace is undefined for
        // negative values.
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        // Reached only at the start of a word, so "Level#1" stays whole.
        if (line[i] == '#')
            break;
        Token t;
        if (line[i] == '"') {
            auto close = line.find('"', i + 1);
            if (close == std::string_view::npos)
                return "unclosed quote";
            t = {std::string(line.substr(i + 1, close - i - 1)), true};
            i = close + 1;
        } else {
            std::size_t wordEnd = i;
            while (wordEnd < line.size() &&
                   !std::isspace(static_cast<unsigned char>(line[wordEnd])))
                ++wordEnd;
            t.text = std::string(line.substr(i, wordEnd - i));
            i = wordEnd;
        }
        out.push_back(std::move(t));
        // Moves on after each complete word, which leaves out trailing spaces and the comment:
        // "wait 2  # rest" gives 6, the length of "wait 2".
        end = i;
    }
    return "";
}

} // namespace

CommandInterpreter::Parsed CommandInterpreter::Parse(std::string_view line) {
    Parsed p;
    std::size_t end = 0;
    Args words;
    p.error = Tokenize(line, words, end);
    // A view into `line`, so the caller's text has to outlive the result. It is set on an error
    // too, for the echo.
    p.text = line.substr(0, end);
    if (!p.error.empty() || words.empty())
        return p;
    auto& commands = Commands();
    auto it = std::find_if(commands.begin(), commands.end(),
                           [&](const Command& c) { return c.name == words[0].text; });
    if (it == commands.end()) {
        p.error = "unknown command " + Quoted(words[0].text) + " (try help)";
        return p;
    }
    p.args.assign(words.begin() + 1, words.end());
    // A label read off the screen may hold spaces: tap Level 1.
    if (it->name == "tap" && p.args.size() > 1 && !p.args[0].text.starts_with("/"))
        p.args = {Token{JoinWords(p.args, 0), true}};
    if (p.args.size() < it->minArgs || p.args.size() > it->maxArgs) {
        // The hint is for commands that take arguments: "load My Scene" gets it, "quit now" does
        // not.
        const bool tooMany = p.args.size() > it->maxArgs && it->maxArgs > 0;
        p.error = "usage: " + std::string(it->usage) +
                  (tooMany ? " (quote a word that holds spaces)" : std::string());
        return p;
    }
    // Set last, so that every error leaves it null. The table is static, which keeps the pointer
    // valid.
    p.command = &*it;
    return p;
}

std::string CommandInterpreter::Check(std::string_view line) {
    return Parse(line).error;
}

} // namespace gametool
