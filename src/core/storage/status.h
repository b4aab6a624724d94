#pragma once

#include <string>
#include <utility>

namespace mirubo {

// The outcome of a file or data operation. Core reports failures as values; screens and the
// command-line tool turn them into their own messages.
class [[nodiscard]] Status {
 public:
  enum class Code { kOk, kNotFound, kCorrupt, kIoError, kRefused, kInvalidArgument };

  Status() = default;
  static Status Ok() { return Status(); }
  static Status NotFound(std::string message) { return {Code::kNotFound, std::move(message)}; }
  static Status Corrupt(std::string message) { return {Code::kCorrupt, std::move(message)}; }
  static Status IoError(std::string message) { return {Code::kIoError, std::move(message)}; }
  static Status Refused(std::string message) { return {Code::kRefused, std::move(message)}; }
  static Status InvalidArgument(std::string message) {
    return {Code::kInvalidArgument, std::move(message)};
  }

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  const std::string& message() const { return message_; }
  // The same outcome with `prefix` put before its message.
  Status Prefixed(const std::string& prefix) const { return {code_, prefix + message_}; }

 private:
  Status(Code code, std::string message) : code_(code), message_(std::move(message)) {}
  Code code_ = Code::kOk;
  std::string message_;
};

}  // namespace mirubo
