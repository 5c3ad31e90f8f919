// Message boxes answered instead of shown, for as long as the capture lives: each box is kept, in the
// order shown, and answered with the capture's answer. Stop lets real boxes show again.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/win32/internal/win32_testing.h"
#include "platform/win32/win32_types.h"

class MessageBoxCapture : public std::vector<platform::testing::MessageBoxCall> {
 public:
  using Call = platform::testing::MessageBoxCall;

  // `onShown`, when given, also sees each box at the moment it is shown.
  explicit MessageBoxCapture(int answer = IDOK, std::function<void(const Call&)> onShown = nullptr) {
    platform::testing::SetMessageBoxHook([this, answer, onShown = std::move(onShown)](const Call& call) {
      push_back(call);
      if (onShown) onShown(call);
      return answer;
    });
  }
  ~MessageBoxCapture() { Stop(); }
  MessageBoxCapture(const MessageBoxCapture&) = delete;
  MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;

  void Stop() { platform::testing::SetMessageBoxHook(nullptr); }
};
