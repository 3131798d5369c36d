// SPDX-License-Identifier: MIT
#pragma once
// Counted strings, the form of every text in a quiz file: one length byte, then the
// slot's characters (code page 437); bytes past the length mean nothing.
#include <cstdint>
#include <string>
#include <string_view>

namespace qp {

// The text of the slot (a length byte and slotCapacity characters), kept to at most
// fieldCapacity characters. A length byte above the slot's capacity lies outside the
// format; it is cut to the capacity so no byte of the next slot is taken.
std::string decodeCountedString(const uint8_t* slot, int slotCapacity, int fieldCapacity);

// Writes the text into a slot of slotCapacity characters: its length, its characters and
// zeros up to the end of the slot. A longer text keeps its first slotCapacity characters.
void encodeCountedString(uint8_t* slot, int slotCapacity, const std::string& text);

// The text of a slot where it is stored, without copying it (its length cut to the
// slot's capacity, as decodeCountedString does). Valid while the record is.
std::string_view slotView(const uint8_t* slot, int slotCapacity);

}  // namespace qp
