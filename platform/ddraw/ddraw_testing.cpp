// The test seam's state: armed failures per call, the live-object counts read from the objects, and
// the count of presentations.
#include "platform/ddraw/internal/ddraw_testing.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "platform/ddraw/internal/ddraw_internal.h"

namespace platform::ddraw {
namespace {

struct ArmedFailure {
  int callsLeft = 0;  // 0: disarmed; 1: the next call fails
  HRESULT result = DD_OK;
};

constexpr std::size_t kCallCount = static_cast<std::size_t>(testing::DDrawCall::SetHWnd) + 1;
std::array<ArmedFailure, kCallCount> g_armed;

}  // namespace

long g_presented = 0;

HRESULT InjectedFailure(testing::DDrawCall call) {
  ArmedFailure& armed = g_armed[static_cast<std::size_t>(call)];
  if (armed.callsLeft == 0) return DD_OK;
  if (--armed.callsLeft > 0) return DD_OK;
  return armed.result;
}

}  // namespace platform::ddraw

namespace platform::testing {

void FailDDrawCall(DDrawCall call, int nth, HRESULT result) {
  if (nth < 1 || !FAILED(result)) {
    std::fprintf(stderr, "FailDDrawCall: nth must be at least 1 and the result a failure\n");
    std::abort();
  }
  ddraw::g_armed[static_cast<std::size_t>(call)] = {nth, result};
}

void ClearDDrawFailures() { ddraw::g_armed = {}; }

int LiveDirectDrawObjects() { return ddraw::LiveCount<ddraw::DirectDraw>::Count(); }
int LiveDirectDrawSurfaces() { return ddraw::LiveCount<ddraw::Surface>::Count(); }
int LiveDirectDrawClippers() { return ddraw::LiveCount<ddraw::Clipper>::Count(); }

long PresentedFrames() { return ddraw::g_presented; }

}  // namespace platform::testing
