/*
 * Speaks text through speech-dispatcher when VK14_HAVE_SPEECHD is set; otherwise the same methods
 * are stubs that report failure, so callers need no conditional code. ReadAloud owns a Speech and
 * hands it the spoken form of the text layer's snapshot, first when switched on and then whenever
 * the settled page serial changes. The stored serial keeps repeated polls from restarting the same
 * page.
 */
#include "host/sdl/speech.h"

#include <cstdlib>

#include "platform/host.h"

#if VK14_HAVE_SPEECHD
#include <libspeechd.h>
#endif

namespace host {

#if VK14_HAVE_SPEECHD

struct Speech::Connection {
  SPDConnection* spd = nullptr;
  ~Connection() {
    if (spd != nullptr) spd_close(spd);
  }
};

Speech::Speech() = default;
// Defaulted here, where Connection is complete, because unique_ptr cannot delete the type the
// header only declares.
Speech::~Speech() = default;

bool Speech::Connect() {
  if (connection_) return true;
  // The address comes from SPEECHD_ADDRESS or is the user's own socket; a
  // service that is installed but not running is started as the desktop's
  // other clients start it.
  char* error = nullptr;
  SPDConnection* spd = spd_open2("vk14", "reader", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
  free(error);
  if (spd == nullptr) return false;
  connection_ = std::make_unique<Connection>();
  connection_->spd = spd;
  spd_set_language(spd, "hu");
  spd_set_data_mode(spd, SPD_DATA_TEXT);
  return true;
}

bool Speech::connected() const { return connection_ != nullptr; }

bool Speech::Say(const std::string& utf8) {
  if (!Connect()) return false;
  // Cancelling comes before the empty check, so an empty text silences current speech and still
  // counts as success.
  spd_cancel(connection_->spd);
  if (utf8.empty()) return true;
  if (spd_say(connection_->spd, SPD_TEXT, utf8.c_str()) < 0) {
    // The service went away: forget the connection, try again next time.
    connection_.reset();
    return false;
  }
  return true;
}

void Speech::Stop() {
  if (connection_) spd_cancel(connection_->spd);
}

#else

struct Speech::Connection {};

Speech::Speech() = default;
Speech::~Speech() = default;
bool Speech::Connect() { return false; }
bool Speech::connected() const { return false; }
bool Speech::Say(const std::string&) { return false; }
void Speech::Stop() {}

#endif

std::string ReadAloud::Toggle() {
  if (on_) {
    on_ = false;
    speech_.Stop();
    return "Felolvas\xC3\xA1s kikapcsolva (F8)";
  }
  if (!speech_.Connect())
    return "A felolvas\xC3\xA1shoz nincs el\xC3\xA9rhet\xC5\x91 besz\xC3\xA9""dszolg\xC3\xA1ltat\xC3\xA1s "
           "(speech-dispatcher)";
  on_ = true;
  // Remembered so that the next Follow finds this page already said and does not start it over.
  said_page_ = pc::TextLayerSettledPageSerial();
  speech_.Say(pc::SpokenText(pc::SnapshotTextLayer()));
  return "Felolvas\xC3\xA1s bekapcsolva (F8)";
}

void ReadAloud::Follow() {
  if (!on_) return;
  const uint64_t page = pc::TextLayerSettledPageSerial();
  if (page == said_page_) return;
  said_page_ = page;
  speech_.Say(pc::SpokenText(pc::SnapshotTextLayer()));
}

}  // namespace host
