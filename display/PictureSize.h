// The picture's size: the 640 x 480 drawing area that every frame is composed in, origin top-left, with
// sprites centred on its middle. The main frame sets its display screen up at this size, the view
// places, pans and scales by it; nothing else names these numbers.
#pragma once

#include "platform/win32/win32_types.h"

constexpr LONG kPictureWidth = 640;
constexpr LONG kPictureHeight = 480;
constexpr POINT kPictureCentre{kPictureWidth / 2, kPictureHeight / 2};
