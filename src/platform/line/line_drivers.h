// The two ways to the caller's line, in the shape of the calls the door channel makes: a
// FOSSIL driver, and a serial driver library that runs the port itself. The channel talks
// to them only through these; each has one real implementation on this system and a
// recording one in the tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvik {

inline constexpr uint16_t kFossilSignature = 0x1954;
inline constexpr uint16_t kFossilNothingWaiting = 0xFFFF;
inline constexpr uint8_t kCarrierDetect = 0x80;

class FossilDriver {
 public:
  virtual ~FossilDriver() = default;
  // 04h: answers kFossilSignature when a driver serves the port.
  virtual uint16_t Init(uint16_t port) = 0;
  // 00h: line code with the rate in its top three bits.
  virtual void SetLine(uint8_t code, uint16_t port) = 0;
  // 19h, waiting for room as 01h does: queues every byte, in order. The wait lasts only as
  // long as the line's patience (see SetSendPatience); a line given up counts as hung up.
  virtual void SendBlock(const uint8_t* bytes, std::size_t n, uint16_t port) = 0;
  // 02h: the next character, waiting for one.
  virtual uint8_t Receive(uint16_t port) = 0;
  // 18h: takes up to max waiting characters without waiting; the count taken.
  virtual std::size_t ReadBlock(uint8_t* buf, std::size_t max, uint16_t port) = 0;
  // 03h: line status in the high byte, modem status (carrier in bit 7) in the low byte.
  virtual uint16_t Status(uint16_t port) = 0;
  // 0Ch: the next character without taking it, or kFossilNothingWaiting.
  virtual uint16_t LookAhead(uint16_t port) = 0;
  // 05h.
  virtual void DeInit(uint16_t port) = 0;
  // The descriptor that becomes readable when the port has news; -1 when none.
  virtual int WaitHandle(uint16_t port) = 0;
  // The end of the program: lines it was lent are given back as they were found, with the
  // output sent; the connection itself stays up.
  virtual void ReleaseAll() = 0;
};

class SerialLibrary {
 public:
  virtual ~SerialLibrary() = default;
  virtual bool SerialOpen(int16_t port, uint16_t rate, char parity, uint8_t data_bits,
                          uint8_t stop_bits, uint16_t receive_queue, uint16_t transmit_queue,
                          bool raise_dtr_rts) = 0;
  virtual void SerialClose(int16_t port, bool drop_dtr) = 0;
  // The 8250 modem status register's layout; carrier detect in bit 7. 0 when not open.
  virtual uint8_t SerialModemStatus(int16_t port) = 0;
  // Queues as many of the bytes as the transmit queue has room for; the count queued.
  virtual std::size_t SerialWrite(int16_t port, const uint8_t* bytes, std::size_t n) = 0;
  virtual bool SerialPeek(int16_t port, uint8_t& byte) = 0;
  // False when nothing waits; the byte is then FFh.
  virtual bool SerialGet(int16_t port, uint8_t& byte) = 0;
  // Takes up to max received bytes without waiting; the count taken.
  virtual std::size_t SerialRead(int16_t port, uint8_t* buf, std::size_t max) = 0;
  // Closes every port still open, dropping DTR and RTS: the end of the program.
  virtual void CloseAll() = 0;
  virtual int WaitHandle(int16_t port) = 0;
  // True while bytes wait in the transmit queue for the device to take them.
  virtual bool OutputPending(int16_t port) = 0;
};

}  // namespace tarvik
