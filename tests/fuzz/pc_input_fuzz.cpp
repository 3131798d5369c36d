// SPDX-License-Identifier: MIT
// Fuzz target: terminal bytes through the key decoder into the PC keyboard buffer and
// mouse driver, read back through getKey as every screen reads them; and mouse events
// with any coordinates at all, handed straight to the PC input layer.
//
// The input is a sequence of commands, each an operation byte (taken mod 4) and its
// operands:
//   0 n bytes[n]          terminal bytes to decode (n = one byte)
//   1 kind x:4 y:4 button a mouse event as the terminal layer delivers it; x and y are
//                         little-endian 32-bit values, so any int at all
//   2                     the escape delay runs out
//   3 what [x:4 y:4]      the program reads: getKey, the buffer, the mouse driver
// Whatever is left at the end is read with getKey until it is used up. The top
// bit of the first byte set: the terminal does not speak UTF-8; the next bit set: the
// mouse is read in the pointing model, and every left button asks where it landed.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_machine.h"
#include "platform/key_decoder.h"
#include "platform/pc_input.h"
#include "ui/keys.h"

namespace {

using namespace qp;

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool done() const { return pos_ >= size_; }
  uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int32_t int32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(byte()) << (8 * i);
    int32_t out;
    std::memcpy(&out, &v, sizeof out);
    return out;
  }
  size_t take(size_t n, const uint8_t*& at) {
    at = data_ + pos_;
    n = pos_ + n <= size_ ? n : size_ - pos_;
    pos_ += n;
    return n;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

void drain(KeyDecoder& decoder, fuzz::FuzzMachine& machine) {
  InputEvent e;
  while (decoder.next(e)) machine.push(e);
}

// getKey until the queued input and the keyboard buffer are used up. A button held
// down repeats its code for ever before any key, so the loop also ends when a few calls
// in a row have taken nothing in.
void readAllKeys(const fuzz::FuzzMachine& machine) {
  for (int idleCalls = 0; idleCalls < 3 && (!machine.idle() || keyWaiting());) {
    const size_t before = machine.queued();
    const KeyCode code = getKey();
    if (code == key::LeftButton) pointedCell();
    const bool held = code == key::LeftButton || code == key::RightButton;
    idleCalls = held && machine.queued() == before ? idleCalls + 1 : 0;
  }
}

void programReads(Reader& in) {
  switch (in.byte() % 8) {
    case 0:
      try {
        if (getKey() == key::LeftButton) pointedCell();
      } catch (const fuzz::InputExhausted&) {
        // Nothing queued yet: the commands that follow may bring more.
      }
      break;
    case 1: keyPressed(); break;
    case 2:
      if (keyWaiting()) readKeystroke();
      break;
    case 3: {
      int buttons, x, y;
      mouse::read(buttons, x, y);
      break;
    }
    case 4: mouse::pressCount(in.byte() % 3); break;
    case 5: clearKeyboardBuffer(); break;
    case 6: mouse::reset(); break;
    case 7: {
      int x = in.int32(), y = in.int32();
      mouse::setPosition(x, y);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzMachine machine;
  if (size > 0 && (data[0] & 0x40) != 0) initKeyReader(MouseModel::Point);
  KeyDecoder decoder(size == 0 || (data[0] & 0x80) == 0);
  Reader in(data, size);
  try {
    while (!in.done()) {
      switch (in.byte() % 4) {
        case 0: {
          const uint8_t* bytes;
          size_t n = in.take(in.byte(), bytes);
          decoder.feed(reinterpret_cast<const char*>(bytes), n);
          drain(decoder, machine);
          break;
        }
        case 1: {
          auto kind = static_cast<InputEvent::Kind>(in.byte() % 6);
          int x = in.int32(), y = in.int32();
          machine.push(InputEvent::mouse(kind, x, y, in.byte()));
          break;
        }
        case 2:
          decoder.timeOut();
          drain(decoder, machine);
          break;
        case 3: programReads(in); break;
      }
    }
    decoder.timeOut();
    drain(decoder, machine);
    readAllKeys(machine);
  } catch (const fuzz::InputExhausted&) {
    // The program waits for the next key: the input has been taken in whole.
  }
  return 0;
}
