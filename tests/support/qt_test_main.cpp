// Test entry point: one QApplication for the whole program, on the offscreen platform unless the
// caller chose another, with settings and the runtime folder only in private temporary folders.
// Many cases leave Qt state behind (modal loops, the one application object), so each case needs a
// process of its own. CTest starts one per case; run by hand for more than one case, the program
// starts itself once per case and sums up.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kFilterFlag = "--gtest_filter=";

// Arguments after which the program answers in this process: a list, the help, or one named case.
bool RunsInThisProcess(int argc, char** argv) {
  const char* filter = std::getenv("GTEST_FILTER");
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--gtest_list_tests" || argument == "--help" || argument == "-h" || argument == "-?") return true;
    if (argument.starts_with(kFilterFlag)) filter = argv[i] + kFilterFlag.size();
  }
  return filter != nullptr && *filter != '\0' && std::strpbrk(filter, "*?:-") == nullptr;
}

// Runs this program with the arguments; its standard output and error are returned in *output.
int RunSelf(const std::vector<std::string>& arguments, std::string* output) {
  int channel[2];
  if (pipe(channel) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(channel[1], STDOUT_FILENO);
    dup2(channel[1], STDERR_FILENO);
    close(channel[0]);
    close(channel[1]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    _exit(127);
  }
  close(channel[1]);
  char buffer[4096];
  ssize_t count;
  while ((count = read(channel[0], buffer, sizeof buffer)) > 0) output->append(buffer, static_cast<std::size_t>(count));
  close(channel[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return status;
}

// The full names in a --gtest_list_tests answer ("Suite." lines, then indented case names).
std::vector<std::string> ListedCases(const std::string& listing) {
  std::vector<std::string> cases;
  std::istringstream lines(listing);
  std::string line;
  std::string suite;
  while (std::getline(lines, line)) {
    const std::string name = line.substr(0, line.find("  #", 2));
    if (name.starts_with("  ")) {
      if (!suite.empty()) cases.push_back(suite + name.substr(2));
    } else if (name.ends_with('.')) {
      suite = name;
    }
  }
  return cases;
}

int RunEachCaseAlone(int argc, char** argv) {
  std::vector<std::string> shared(argv, argv + argc);
  std::vector<std::string> listing = shared;
  listing.push_back("--gtest_list_tests");
  std::string listed;
  if (RunSelf(listing, &listed) != 0) {
    std::fputs(listed.c_str(), stderr);
    return 1;
  }
  std::erase_if(shared, [](const std::string& argument) { return argument.starts_with(kFilterFlag); });
  unsetenv("GTEST_FILTER");

  const std::vector<std::string> cases = ListedCases(listed);
  std::printf("Running %zu cases, each in a process of its own.\n", cases.size());
  std::vector<std::string> failed;
  int skipped = 0;
  for (const std::string& name : cases) {
    std::vector<std::string> arguments = shared;
    arguments.push_back(std::string(kFilterFlag) + name);
    std::string output;
    const int status = RunSelf(arguments, &output);
    const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const bool skip = passed && output.find("[  SKIPPED ]") != std::string::npos;
    if (!passed) {
      std::fputs(output.c_str(), stdout);
      failed.push_back(name);
    }
    skipped += skip ? 1 : 0;
    std::printf("%s %s\n", !passed ? "[  FAILED  ]" : skip ? "[  SKIPPED ]" : "[       OK ]", name.c_str());
    std::fflush(stdout);
  }
  std::printf("[==========] %zu cases: %zu passed, %d skipped, %zu failed.\n", cases.size(),
              cases.size() - failed.size() - static_cast<std::size_t>(skipped), skipped, failed.size());
  for (const std::string& name : failed) std::printf("[  FAILED  ] %s\n", name.c_str());
  return failed.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (!RunsInThisProcess(argc, argv)) return RunEachCaseAlone(argc, argv);
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QTemporaryDir configHome;
  setenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit().constData(), 1);
  // Qt wants a runtime folder of the user's own (mode 0700, which QTemporaryDir gives).
  QTemporaryDir runtimeDir;
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) setenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit().constData(), 1);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
