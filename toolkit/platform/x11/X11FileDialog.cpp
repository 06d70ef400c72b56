/*
 * Runs an open or save dialog as an external program found on PATH and reads the chosen path from
 * its standard output. findProgram looks for zenity first and then kdialog, and the matching
 * argument builder turns the request into a command line. spawn starts the program with its output
 * on a non-blocking pipe, and x11RunFileDialog polls that pipe and the child's exit until it ends.
 * When neither program is found and there is a connection, the toolkit's FileBrowser runs instead.
 */
#include "toolkit/platform/x11/X11FileDialog.h"

#include "toolkit/platform/x11/Connection.h"
#include "toolkit/platform/x11/FileBrowser.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace sorrel::toolkit::x11 {

namespace {

std::string findProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    // When PATH is unset the search uses two fixed folders; empty PATH entries are skipped below.
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = folder + "/" + name;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

std::vector<std::string> zenityArguments(const std::string& program, const FileDialogRequest& request)
{
    std::vector<std::string> args{program, "--file-selection"};
    if (request.save)
        args.emplace_back("--save");
    if (request.save && request.overwritePrompt)
        args.emplace_back("--confirm-overwrite");
    if (!request.title.empty())
        args.push_back("--title=" + request.title);
    if (!request.fileName.empty())
        args.push_back("--filename=" + request.fileName);
    // Filters come in name and pattern pairs, and an unpaired last entry is ignored. For example,
    // the pair Presets and *.fxp;*.fxb becomes --file-filter=Presets | *.fxp *.fxb.
    for (std::size_t i = 0; i + 1 < request.filters.size(); i += 2) {
        std::string patterns = request.filters[i + 1];
        for (char& c : patterns) {
            if (c == ';')
                c = ' ';
        }
        args.push_back("--file-filter=" + request.filters[i] + " | " + patterns);
    }
    return args;
}

std::vector<std::string> kdialogArguments(const std::string& program, const FileDialogRequest& request)
{
    std::string filter;
    // The same pair becomes Presets (*.fxp;*.fxb), with one filter per line.
    for (std::size_t i = 0; i + 1 < request.filters.size(); i += 2)
        filter += (filter.empty() ? "" : "\n") + request.filters[i] + " (" + request.filters[i + 1] + ")";
    std::vector<std::string> args{program, request.save ? "--getsavefilename" : "--getopenfilename",
                                  request.fileName.empty() ? "." : request.fileName, filter};
    if (!request.title.empty()) {
        args.emplace_back("--title");
        args.push_back(request.title);
    }
    return args;
}

struct Child {
    pid_t pid = -1;
    int output = -1;
};

Child spawn(const std::vector<std::string>& args)
{
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the child, except the write end that dup2 places
    // on its standard output.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    Child child;
    // posix_spawn does not search PATH, so argv[0] must be the full path that findProgram
    // returned.
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end at once; otherwise the read side could never reach end of
    // file.
    close(pipeFds[1]);
    if (child.pid < 0) {
        close(pipeFds[0]);
        return {};
    }
    // Non-blocking reads let poll take whatever output is there and return without waiting.
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    child.output = pipeFds[0];
    return child;
}

} // namespace

FileDialogAnswer x11RunFileDialog(Connection* connection, NativeWindow* owner,
                                        const FileDialogRequest& request)
{
    FileDialogAnswer answer;
    std::string program = findProgram("zenity");
    const bool zenity = !program.empty();
    if (!zenity)
        program = findProgram("kdialog");
    // The toolkit's own browser needs a connection to draw on; without one, the missing programs
    // are reported as a failure.
    if (program.empty() && connection != nullptr)
        return FileBrowser(*connection, owner, request).run();
    if (program.empty()) {
        answer.result = FileDialogAnswer::Failed;
        answer.error = "neither zenity nor kdialog is installed";
        return answer;
    }
    const Child child = spawn(zenity ? zenityArguments(program, request) : kdialogArguments(program, request));
    if (child.pid < 0) {
        answer.result = FileDialogAnswer::Failed;
        answer.error = "cannot run " + program;
        return answer;
    }
    std::string output;
    int status = 0;
    bool ended = false;
    // poll reads all pending output and then checks for exit without waiting; once the child is
    // reaped, ended stays true and waitpid is not called again.
    const auto poll = [&] {
        char buffer[512];
        ssize_t got = 0;
        while ((got = read(child.output, buffer, sizeof buffer)) > 0)
            output.append(buffer, static_cast<std::size_t>(got));
        if (!ended)
            ended = waitpid(child.pid, &status, WNOHANG) == child.pid;
        return ended;
    };
    // The editor keeps painting meanwhile; its input waits for the dialog.
    if (connection != nullptr)
        connection->runModal(nullptr, poll);
    // With a connection this calls poll once more after the modal loop, picking up output written
    // just before the exit. Without a connection it polls every 20 ms until the child ends.
    while (!poll() && connection == nullptr)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!ended) {
        // The editor closes: the dialog goes with it.
        kill(child.pid, SIGTERM);
        waitpid(child.pid, &status, 0);
        // A status of 1 << 8 reads as an exit with code 1, so a dialog killed here is reported
        // like a cancel.
        status = 1 << 8;
    }
    close(child.output);
    // Trailing newlines are stripped, so the output is the bare path.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    // A signal or an exit code above 1 is a failure; code 1 or empty output is treated as a cancel
    // and returns the default answer.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        answer.result = FileDialogAnswer::Failed;
        answer.error = program + " failed";
        return answer;
    }
    if (WEXITSTATUS(status) == 1 || output.empty())
        return answer;
    if (request.itemFilter != nullptr) {
        // The path is split at its last slash into folder and name, with . for a bare name. An
        // item filter that removes the one item turns the choice into a cancel.
        const std::size_t slash = output.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : output.substr(0, slash);
        std::vector<DialogItem> items{{output.substr(slash == std::string::npos ? 0 : slash + 1), false, true, false}};
        request.itemFilter->filterItems(folder, items);
        if (items.empty())
            return answer;
    }
    answer.result = FileDialogAnswer::Chosen;
    answer.path = output;
    // The filter index is returned as it was requested, not as one picked in the dialog.
    answer.filterIndex = request.filterIndex;
    return answer;
}

} // namespace sorrel::toolkit::x11
