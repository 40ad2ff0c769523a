// Runs the built `game` executable as a user would, collecting what it prints.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace game_run {

// The `game` executable of this build.
std::string GameExecutable();

struct Outcome {
    int exitCode = -1;
    std::string output; // standard output and error together
};

// `env` is put in front of the command, as in "XDG_DATA_HOME=/tmp/x".
inline FILE* StartGame(const std::string& args, const std::string& env = "") {
    const std::string command = env + " " + GameExecutable() + " " + args + " 2>&1";
    return ::popen(command.c_str(), "r");
}

inline Outcome Finish(FILE* pipe) {
    Outcome outcome;
    if (!pipe)
        return outcome;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        outcome.output.append(buffer, n);
    const int status = ::pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

inline Outcome RunGame(const std::string& args, const std::string& env = "") {
    return Finish(StartGame(args, env));
}

} // namespace game_run
