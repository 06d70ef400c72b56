// A private X server for the GUI tests when the environment has no display:
// Xvfb on the first free display number, DISPLAY pointing at it while it runs.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace sorrel::test {

// Global test environment: SetUp starts a private Xvfb only when DISPLAY is unset, and TearDown
// stops that server and unsets DISPLAY again.
class XvfbServer : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") != nullptr)
            return;
        // Tries display numbers 90 to 199 and skips any number whose socket or lock file already
        // exists.
        for (int number = 90; number < 200; ++number) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            struct stat info {};
            if (stat(socket.c_str(), &info) == 0 || stat(lock.c_str(), &info) == 0)
                continue;
            const std::string display = ":" + std::to_string(number);
            // If exec fails, the child exits with 127 and no socket appears, so the parent's wait
            // below times out.
            pid_ = fork();
            if (pid_ == 0) {
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
                       static_cast<char*>(nullptr));
                _exit(127);
            }
            // Waits up to 200 polls of 20 ms, about 4 s, for the server's socket.
            for (int wait = 0; wait < 200 && stat(socket.c_str(), &info) != 0; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (stat(socket.c_str(), &info) == 0) {
                setenv("DISPLAY", display.c_str(), 1);
                return;
            }
            // No socket in time: stop and reap this child, then try the next free number.
            TearDown();
        }
        FAIL() << "cannot start Xvfb";
    }
    void TearDown() override
    {
        // pid_ stays -1 when DISPLAY was already set, so a display from outside is neither killed
        // nor unset.
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        unsetenv("DISPLAY");
    }

private:
    // The running Xvfb child's pid, or -1 when none is running.
    pid_t pid_ = -1;
};

} // namespace sorrel::test
