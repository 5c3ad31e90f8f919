// What a BMP or PNG file announces about its picture, read from its headers alone: nothing is decoded,
// and nothing but a regular file is opened (a named pipe would wait for a writer).
#pragma once

#include <cstdint>

#include "platform/win32/win32_types.h"

// The longest side of a picture that LoadImageA loads, and of an animated file's canvas whose frames
// are read: a picture of its sides squared stays within 1 GiB at 32 bits per pixel. The headers may
// announce more.
constexpr LONG kMaxBitmapSide = 16384;

// The picture's width and height as LoadImageA would load it; FALSE when the file cannot be read or its
// headers are neither those of a BMP within the loader's limits nor those of a PNG. A PNG's sides are
// those its header states, also beyond what the loader loads, so that a memory budget counts a file
// that announces a huge picture by what it asks for.
BOOL GetBitmapFileDimensions(LPCSTR path, LONG* width, LONG* height);

// The bytes that decoding the file holds for a while beside its picture at 32 bits per pixel: for a
// PNG of 16 bits a channel, Qt's picture of 64 bits per pixel; for a grey or palette PNG, its 8-bit
// picture; for the common exported form, the whole file, which is held while it is decoded; 0 for any
// other file, decoded straight into the memory its picture ends in, and for one whose headers cannot be read.
std::uint64_t BitmapFileDecodingBytes(LPCSTR path);

// TRUE when the file is a PNG whose picture carries transparency of its own: a colour type with an
// alpha channel, or a tRNS chunk before its picture data. Such a picture shows by its alpha, whether
// or not any pixel of it is transparent; FALSE for any other file (a BMP, an RGB PNG without tRNS).
BOOL BitmapFileHasTransparency(LPCSTR path);
