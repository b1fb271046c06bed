#pragma once
// Runs a program as a child process with no shell in between (arguments go through as they
// are) and collects its exit status and what it printed.
//
//   const ProgramRun run = RunProgram({QZ_GAME_BINARY, "save", "show"}, {"DISPLAY"});
//   EXPECT_EQ(run.exitCode, 0) << run.err;
#include "tests/TempDir.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

struct ProgramRun {
    int exitCode = -1; // -1: it could not be started, or a signal ended it
    std::string out, err;
};

// `env` changes the child's environment: "NAME=value" sets a variable, a bare "NAME" removes it.
inline ProgramRun RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    ProgramRun run;
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e)
        vars.emplace_back(*e);
    for (const std::string& change : env) {
        const std::string name = change.substr(0, change.find('='));
        std::erase_if(
            vars, [&name](const std::string& v) { return v.compare(0, name.size() + 1, name + "=") == 0; });
        if (change.find('=') != std::string::npos) vars.push_back(change);
    }
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& v : vars)
        envp.push_back(const_cast<char*>(v.c_str()));
    envp.push_back(nullptr);

    // Output goes to files rather than pipes: nothing blocks however much either stream says.
    const TempDir dir;
    const std::string outFile = (dir / "out").string(), errFile = (dir / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.err = args[0] + ": " + std::strerror(spawned);
        return run;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.out = TempDir::Read(outFile);
    run.err = TempDir::Read(errFile);
    return run;
}
