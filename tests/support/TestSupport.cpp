#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace testsupport {

fs::path SourceDir() { return fs::path(VELTOR_SOURCE_DIR); }

fs::path FreshOutputDir(const std::string& name) {
    fs::path dir = fs::path(VELTOR_TEST_OUTPUT_DIR) / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir;
}

ToolResult RunTool(const std::vector<std::string>& argv, int timeoutSeconds) {
    ToolResult result;
    if (argv.empty()) return result;
    int pipefd[2];
    if (pipe(pipefd) != 0) return result;
    pid_t pid = fork();
    if (pid < 0) {
        close(pipefd[0]);
        close(pipefd[1]);
        return result;
    }
    if (pid == 0) {
        dup2(pipefd[1], 1);
        dup2(pipefd[1], 2);
        close(pipefd[0]);
        close(pipefd[1]);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(pipefd[1]);
    fcntl(pipefd[0], F_SETFL, O_NONBLOCK);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    std::array<char, 4096> buf;
    int status = 0;
    bool exited = false;
    while (true) {
        ssize_t n = read(pipefd[0], buf.data(), buf.size());
        if (n > 0) {
            result.output.append(buf.data(), static_cast<std::size_t>(n));
            continue;
        }
        if (!exited && waitpid(pid, &status, WNOHANG) == pid) exited = true;
        if (exited && n <= 0) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.output += "\n(time limit reached)";
            close(pipefd[0]);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    close(pipefd[0]);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool EzdxfAvailable() {
    static const bool available = RunTool({"/usr/bin/python3", "-c", "import ezdxf"}, 60).exitCode == 0;
    return available;
}

bool LibreCadAvailable() {
    static const bool available = access("/usr/bin/librecad", X_OK) == 0;
    return available;
}

ToolResult EzdxfCheck(const fs::path& dxf) {
    return RunTool({"/usr/bin/python3", (SourceDir() / "tools" / "dxf_check.py").string(), dxf.string()});
}

ToolResult LibreCadToPdf(const fs::path& dxf, const fs::path& pdf) {
    // The console converter names its output after the input and writes it into the target
    // folder ("-t"); its "-o" takes no value. Convert into a folder of its own, then move.
    std::error_code ec;
    fs::remove(pdf, ec);
    const fs::path folder = pdf.parent_path() / (pdf.filename().string() + ".librecad");
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    ToolResult r = RunTool({"/usr/bin/librecad", "dxf2pdf", "-t", folder.string(), dxf.string()});
    const fs::path written = folder / (dxf.stem().string() + ".pdf");
    if (fs::exists(written)) fs::rename(written, pdf, ec);
    fs::remove_all(folder, ec);
    if (r.exitCode == 0 && !fs::exists(pdf)) {
        r.exitCode = 1;
        r.output += "\nno PDF was written";
    }
    return r;
}

ToolResult EzdxfDrawPng(const fs::path& dxf, const fs::path& png) {
    return RunTool({"/usr/bin/python3", "-m", "ezdxf", "draw", "-o", png.string(), dxf.string()});
}

}  // namespace testsupport
