// Recording stand-ins for the FOSSIL driver and the serial driver library (a modem's lines
// are an edge a test cannot reach for real): they keep every call and play the caller's
// side from a queue.
#pragma once

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "door/door_backends.h"

namespace tarvik::test {

// What the caller does: bytes to receive, and whether the carrier stays.
struct CallerSide {
  std::deque<uint8_t> incoming;
  bool carrier = true;
  // The carrier goes as soon as everything incoming was taken.
  bool hang_up_when_drained = false;
  std::string sent;  // every byte the door sent, in order

  void Type(std::string_view s) { incoming.insert(incoming.end(), s.begin(), s.end()); }
  // What a block read takes: at most `max` of what has arrived, and no more than
  // `block_limit` at once, so that tests can cut the caller's bytes into blocks.
  std::size_t Take(uint8_t* buf, std::size_t max) {
    std::size_t n = std::min({max, incoming.size(), block_limit});
    std::copy_n(incoming.begin(), n, buf);
    incoming.erase(incoming.begin(), incoming.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
  }
  std::size_t block_limit = static_cast<std::size_t>(-1);
  bool Carrier() const { return carrier && !(hang_up_when_drained && incoming.empty()); }
};

class RecordingFossil : public FossilDriver {
 public:
  uint16_t Init(uint16_t port) override {
    Log("Init", port);
    return served.count(port) != 0 ? kFossilSignature : 0;
  }
  void SetLine(uint8_t code, uint16_t port) override {
    char b[16];
    std::snprintf(b, sizeof b, "SetLine %02X", code);
    Log(b, port);
  }
  void SendBlock(const uint8_t* bytes, std::size_t n, uint16_t) override {
    caller.sent.append(reinterpret_cast<const char*>(bytes), n);
    ++send_calls;
  }
  uint8_t Receive(uint16_t) override {
    if (caller.incoming.empty()) return 0;
    uint8_t c = caller.incoming.front();
    caller.incoming.pop_front();
    return c;
  }
  std::size_t ReadBlock(uint8_t* buf, std::size_t max, uint16_t) override {
    return caller.Take(buf, max);
  }
  uint16_t Status(uint16_t) override { return caller.Carrier() ? 0x6080 : 0x6000; }
  uint16_t LookAhead(uint16_t) override {
    return caller.incoming.empty() ? kFossilNothingWaiting : caller.incoming.front();
  }
  void DeInit(uint16_t port) override { Log("DeInit", port); }
  int WaitHandle(uint16_t) override { return -1; }
  void ReleaseAll() override { calls.push_back("ReleaseAll"); }

  void Log(const std::string& what, uint16_t port) {
    calls.push_back(what + " " + std::to_string(port));
  }

  std::set<uint16_t> served;
  CallerSide caller;
  std::vector<std::string> calls;
  int send_calls = 0;
};

class RecordingSerial : public SerialLibrary {
 public:
  bool SerialOpen(int16_t port, uint16_t rate, char parity, uint8_t data_bits, uint8_t stop_bits,
                  uint16_t receive_queue, uint16_t transmit_queue, bool raise) override {
    char b[96];
    std::snprintf(b, sizeof b, "SerialOpen %d %u %c %u %u %u %u %d", port, rate, parity, data_bits,
                  stop_bits, receive_queue, transmit_queue, raise ? 1 : 0);
    calls.push_back(b);
    if (port < 1 || port > 4 || !device_present) return false;
    open_port = port;
    dtr = raise;
    return true;
  }
  void SerialClose(int16_t port, bool drop_dtr) override {
    calls.push_back("SerialClose " + std::to_string(port) + (drop_dtr ? " drop" : " keep"));
    if (drop_dtr) dtr = false;
    open_port = 0;
  }
  uint8_t SerialModemStatus(int16_t port) override {
    return port == open_port && caller.Carrier() ? 0xB0 : (port == open_port ? 0x30 : 0);
  }
  std::size_t SerialWrite(int16_t, const uint8_t* bytes, std::size_t n) override {
    ++put_calls;
    if (queue_full_for > 0) {
      --queue_full_for;
      return 0;
    }
    caller.sent.append(reinterpret_cast<const char*>(bytes), n);
    return n;
  }
  bool SerialPeek(int16_t, uint8_t& byte) override {
    if (caller.incoming.empty()) return false;
    byte = caller.incoming.front();
    return true;
  }
  bool SerialGet(int16_t, uint8_t& byte) override {
    byte = 0xFF;
    if (caller.incoming.empty()) return false;
    byte = caller.incoming.front();
    caller.incoming.pop_front();
    return true;
  }
  std::size_t SerialRead(int16_t, uint8_t* buf, std::size_t max) override {
    return caller.Take(buf, max);
  }
  void CloseAll() override {
    if (open_port != 0) SerialClose(open_port, true);
  }
  int WaitHandle(int16_t) override { return -1; }
  bool OutputPending(int16_t) override { return false; }

  bool device_present = true;
  int16_t open_port = 0;
  bool dtr = false;
  int queue_full_for = 0;  // this many offers are refused as a full queue (nothing queued)
  int put_calls = 0;
  CallerSide caller;
  std::vector<std::string> calls;
};

// Installs both for the life of the object.
class RecordingBackends {
 public:
  RecordingBackends() : previous_(InstallDoorBackends({&fossil, &serial})) {}
  ~RecordingBackends() { InstallDoorBackends(previous_); }
  RecordingFossil fossil;
  RecordingSerial serial;

 private:
  DoorBackends previous_;
};

}  // namespace tarvik::test
