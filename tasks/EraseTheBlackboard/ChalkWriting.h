#pragma once
#include <string>
#include <vector>

#include "tasks/EraseTheBlackboard/EraseTheBoardLevelValues.h"

class PaintMask;

// Writes a record's chalk onto a board's mask: the lines on the left, the drawing on the
// right, all inside the rectangle the duster's centre can reach (`inset` texels in from
// every edge) so every last bit of chalk can be wiped.
namespace ChalkWriting {
// The drawings a record may name.
const std::vector<std::string>& Drawings();
// The characters the chalk hand can write (others are refused when the record loads).
bool CanWrite(char c);
void Write(const EraseTheBoardLevelValues& values, PaintMask& mask, int inset);
}  // namespace ChalkWriting
