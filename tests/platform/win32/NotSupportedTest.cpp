// Notices of requests that are not supported: one sentence each, once per kind of request, from
// every part of the platform alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/win32/internal/not_supported.h"
#include "platform/win32/internal/win32_testing.h"

namespace {

// Collects debug output in a string so that each test can compare the exact notices it caused.
// SetUp installs the sink before the test body and TearDown removes it, so the captured `this` is
// not called once the fixture is gone. The tests use different request texts, so none depends on
// whether another ran earlier in the same process.
class NotSupportedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::SetDebugOutputSink([this](const std::string& text) { output += text; });
  }
  void TearDown() override { platform::testing::SetDebugOutputSink(nullptr); }

  std::string output;
};

TEST_F(NotSupportedTest, EachKindOfRequestIsSaidOnceInOneSentence) {
  platform::NotSupported("Test: a first request");
  platform::NotSupported("Test: a second request", "it is ignored");
  platform::NotSupported("Test: a first request");
  platform::NotSupported("Test: a second request", "it is ignored");
  // A known request with a new outcome counts as a new kind, so these five calls leave three
  // lines.
  platform::NotSupported("Test: a second request", "it fails");
  EXPECT_EQ(output,
            "Test: a first request is not supported.\n"
            "Test: a second request is not supported; it is ignored.\n"
            "Test: a second request is not supported; it fails.\n");
}

// Workers that all give the same notices at once, each in its own order: each is still said once.
TEST_F(NotSupportedTest, NoticesFromManyThreadsAtOnceAreEachSaidOnce) {
  constexpr int kThreads = 8;
  constexpr int kKinds = 500;
  const auto notice = [](int kind) { return "Test: request " + std::to_string(kind); };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &notice] {
      // Thread 0 goes in order, thread 1 in steps of 3 (0, 3, ... 498, then 1), so the same kind
      // is raised from several threads at different moments.
      for (int i = 0; i < kKinds; ++i) platform::NotSupported(notice((i * (2 * t + 1)) % kKinds));
    });
  }
  // The output is read without a lock below, so every writer must have ended first.
  for (std::thread& thread : threads) thread.join();
  std::vector<std::string> said;
  for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    said.push_back(output.substr(start, end - start));
  }
  std::vector<std::string> expected;
  for (int kind = 0; kind < kKinds; ++kind) expected.push_back(notice(kind) + " is not supported.");
  // Arrival order depends on scheduling, so both lists are sorted as text. A notice said twice
  // would make `said` longer and fail the comparison.
  std::sort(said.begin(), said.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(said, expected);
}

TEST_F(NotSupportedTest, DirectDrawRefusesAnUnsupportedRequestAndSaysSoOnce) {
  IDirectDraw* directDraw = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
  DDSURFACEDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = 0;  // neither a primary nor a plain off-screen surface
  IDirectDrawSurface* surface = nullptr;
  EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DDERR_UNSUPPORTED);
  // Only the notice is held back the second time; the call still fails with the same code.
  EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DDERR_UNSUPPORTED);
  EXPECT_EQ(surface, nullptr);
  EXPECT_EQ(output, "DirectDraw: CreateSurface of a kind other than primary and plain off-screen is not supported.\n");
  directDraw->Release();
}

}  // namespace
