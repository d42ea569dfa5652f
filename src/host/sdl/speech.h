// Reading aloud through the desktop's speech service (speech-dispatcher,
// the one screen-reader users already set up), in Hungarian. Where the
// reader is built without it, there is no service.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace host {

class Speech {
 public:
  Speech();
  ~Speech();
  Speech(const Speech&) = delete;
  Speech& operator=(const Speech&) = delete;

  // Connects on first use; false when no speech service answers (then the
  // next call tries again).
  bool Connect();
  bool connected() const;
  // Stops what is being said and says `utf8` instead.
  bool Say(const std::string& utf8);
  // Stops speaking.
  void Stop();

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

// The read-aloud switch of a window: on, it says the screen's page and then
// every new page as soon as the program waits for a key on it.
class ReadAloud {
 public:
  // Turns reading on or off; returns what to tell the user (one line).
  std::string Toggle();
  // At a keyboard poll that found the program waiting: a page not yet said
  // is said.
  void Follow();
  bool on() const { return on_; }

 private:
  Speech speech_;
  bool on_ = false;
  uint64_t said_page_ = 0;
};

}  // namespace host
