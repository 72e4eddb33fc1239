#pragma once
// Standard input as the fuzzers type it: the text, up to the first byte 0xff
// if it holds one, where the stream fails as a read from a directory, a
// closed descriptor or a terminal that went away does: by throwing
// std::ios_base::failure with the system's error.

#include <cerrno>
#include <ios>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzzing {

class FailingInput : public std::streambuf {
 public:
  explicit FailingInput(std::string_view typed) {
    const std::size_t failure = typed.find('\xff');
    text_ = std::string(typed.substr(0, failure));
    fails_ = failure != std::string_view::npos;
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override {
    if (fails_) {
      throw std::ios_base::failure("read error",
                                   std::error_code(EIO, std::generic_category()));
    }
    return traits_type::eof();
  }

 private:
  std::string text_;
  bool fails_ = false;
};

}  // namespace fuzzing
