// Drawing one frame: the frame's colour table goes into the strip just before its pixels are
// copied, transparency is drawn with an AND pass of a black-and-white rendering and an OR pass of
// the colours, and frames that leave something behind are composed on a canvas that keeps their
// disposal.
#include <algorithm>
#include <cmath>

#include "anigif/ani_gif.h"
#include "platform/errors/errors.h"

namespace kavo {

namespace {

// Rounds to the nearest integer, halves to even.
std::int32_t N(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

}  // namespace

// Changes only the strip's colour table, not its pixels. Callers must keep appliedTable in step,
// or a later frame may be drawn with the wrong colours.
void ucAniGIF::LoadStripTable(std::span<const std::uint32_t> entries) {
  if (stripBitmap) stripBitmap->SetTable(0, entries);
}

bool ucAniGIF::DrawFrame(std::int32_t index, gdi::Dc& dc) {
  if (index == 0) return false;
  const FrameRecord frame = FrameAt(index);
  const bool stretch = canvas.scaleX != 1 || canvas.scaleY != 1;
  if (canvasBitmap) {
    std::vector<std::uint8_t> savedRows, savedMaskRows;
    // The canvas must be prepared before the frame lands on it: cleared for frame 1, saved for
    // disposal 3, its mask updated. The negative index below then copies the finished canvas to
    // the target.
    ComposeFrame(index, false, savedRows, savedMaskRows);
    BlitFrame(index, canvasDC, false, {frame.left, frame.top, frame.width, frame.height});
    BlitFrame(-index, dc, stretch,
              {0, 0, N(static_cast<double>(canvas.scaleX) * canvas.width),
               N(static_cast<double>(canvas.scaleY) * canvas.height)});
    // Disposal runs once the target has its picture, so the canvas is already in the state the
    // next frame starts from.
    if (frame.disposal > 1) ComposeFrame(index, true, savedRows, savedMaskRows);
  } else {
    const double sx = canvas.scaleX, sy = canvas.scaleY;
    BlitFrame(index, dc, stretch, {N(sx * frame.left), N(sy * frame.top), N(sx * frame.width), N(sy * frame.height)});
  }
  return true;
}

void ucAniGIF::BlitFrame(std::int32_t index, gdi::Dc& dc, bool stretch, const Rect& rect) {
  if (rect.width <= 0 || rect.height <= 0) return;
  int oldMode = 0;
  gdi::Dc::Point oldOrigin;
  if (stretch) {
    oldMode = dc.SetStretchMode(gdi::kHalftone);
    oldOrigin = dc.SetBrushOrigin({0, 0});
  }
  const auto copy = [&](gdi::Dc& source, int sx, int sy, int sw, int sh, std::uint32_t rop) {
    if (stretch)
      gdi::StretchBlt(dc, rect.x, rect.y, rect.width, rect.height, source, sx, sy, sw, sh, rop);
    else
      gdi::BitBlt(dc, rect.x, rect.y, rect.width, rect.height, source, sx, sy, rop);
  };
  if (index < 0) {
    if (maskBitmap) canvasDC.Select(&*maskBitmap);
    // White in the mask keeps the target and black clears it, then the OR pass adds the canvas
    // colours. Without a mask the canvas itself is used in both passes, and since (d & c) | c
    // equals c, it is copied opaque.
    copy(canvasDC, 0, 0, canvas.width, canvas.height, gdi::kSrcAnd);
    if (canvasBitmap) canvasDC.Select(&*canvasBitmap);
    copy(canvasDC, 0, 0, canvas.width, canvas.height, gdi::kSrcPaint);
  } else {
    const FrameRecord& frame = FrameAt(index);
    auto& row = At(palettes, frame.paletteIndex);
    const std::size_t colours = std::min<std::size_t>(row[256], 256);
    std::uint32_t rop = gdi::kSrcCopy;
    if (frame.hasTransparency) {
      // The strip is drawn once as a mask, white at the transparent index and black elsewhere; AND
      // keeps the target under transparent pixels and blackens the rest. The entry goes back to
      // black at once because maskTable is shared by all frames.
      maskTable[frame.transparentIndex] = gdi::kWhite;
      LoadStripTable(std::span<const std::uint32_t>(maskTable).first(colours));
      maskTable[frame.transparentIndex] = gdi::kBlack;
      copy(stripDC, frame.streamStart, 0, frame.width, frame.height, gdi::kSrcAnd);
      rop = gdi::kSrcPaint;
    }
    // The mask pass has overwritten the strip's table, so a transparent frame always reloads its
    // colours; an opaque one reloads only when another table is in place. Black replaces the
    // transparent colour during the load because OR with black leaves the target unchanged.
    if (frame.hasTransparency || frame.paletteIndex != appliedTable) {
      const std::uint32_t saved = row[frame.transparentIndex];
      if (frame.hasTransparency) row[frame.transparentIndex] = gdi::kBlack;
      appliedTable = frame.paletteIndex;
      LoadStripTable(std::span<const std::uint32_t>(row).first(colours));
      row[frame.transparentIndex] = saved;
    }
    copy(stripDC, frame.streamStart, 0, frame.width, frame.height, rop);
    // The strip's table now holds black at the transparent index: no frame may take it as the
    // table of its row, or an opaque frame would draw that index black.
    if (frame.hasTransparency) appliedTable = -1;
  }
  if (stretch) {
    dc.SetStretchMode(oldMode);
    dc.SetBrushOrigin(oldOrigin);
  }
}

void ucAniGIF::ComposeFrame(std::int32_t index, bool after, std::vector<std::uint8_t>& savedRows,
                            std::vector<std::uint8_t>& savedMaskRows) {
  const FrameRecord& frame = FrameAt(index);
  if (!canvasBitmap) return;
  gdi::Bitmap& canvasPixels = *canvasBitmap;
  // Bitmap rows run bottom up: with a height of 100, canvas row 0 is bitmap row 99.
  const auto canvasRow = [&](std::int32_t y) { return canvasPixels.Row(canvas.height - 1 - y); };
  const auto maskRow = [&](std::int32_t y) { return maskBitmap->Row(canvas.height - 1 - y); };
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(frame.width);
  const std::size_t rowStart = 3 * static_cast<std::size_t>(frame.left);
  // The mask bytes the frame's pixels touch: from the one holding its first column to the one
  // holding its last.
  const std::size_t maskStart = static_cast<std::size_t>(frame.left) / 8;
  // A frame at left 6 with width 4 covers columns 6 to 9, so maskStart is 0 and 9 / 8 - 0 + 1 = 2
  // bytes are kept. Neighbouring pixels in those bytes are saved and put back with them.
  const std::size_t maskBytes =
      frame.width > 0 ? static_cast<std::size_t>(frame.left + frame.width - 1) / 8 - maskStart + 1 : 0;
  const auto rowsOf = [&](auto rowAt, std::size_t start, std::size_t bytes, std::vector<std::uint8_t>& into) {
    into.assign(bytes * static_cast<std::size_t>(std::max(frame.height, 0)), 0);
    for (std::int32_t y = 0; y < frame.height; ++y) {
      const std::span<std::uint8_t> row = rowAt(frame.top + y);
      if (start + bytes > row.size()) ThrowRuntimeError(VbError::SubscriptOutOfRange, "frame outside the canvas");
      std::copy_n(row.begin() + static_cast<std::ptrdiff_t>(start), bytes,
                  into.begin() + static_cast<std::ptrdiff_t>(y * bytes));
    }
  };
  const auto rowsBack = [&](auto rowAt, std::size_t start, std::size_t bytes, const std::vector<std::uint8_t>& from) {
    if (from.size() < bytes * static_cast<std::size_t>(std::max(frame.height, 0))) return;
    for (std::int32_t y = 0; y < frame.height; ++y) {
      const std::span<std::uint8_t> row = rowAt(frame.top + y);
      if (start + bytes > row.size()) ThrowRuntimeError(VbError::SubscriptOutOfRange, "frame outside the canvas");
      std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(y * bytes), bytes,
                  row.begin() + static_cast<std::ptrdiff_t>(start));
    }
  };

  if (!after) {
    if (index == 1) {
      // Frame 1 starts each pass with nothing drawn: black colours, and all mask bits set, which
      // is white and so transparent.
      std::fill(canvasPixels.bytes().begin(), canvasPixels.bytes().end(), 0);
      if (maskBitmap) std::fill(maskBitmap->bytes().begin(), maskBitmap->bytes().end(), 0xFF);
    }
    if (frame.disposal == 3) {
      rowsOf(canvasRow, rowStart, rowBytes, savedRows);
      if (maskBitmap) rowsOf(maskRow, maskStart, maskBytes, savedMaskRows);
    }
    if (maskBitmap) {
      // The frame's opaque pixels become opaque in the mask.
      canvasDC.Select(&*maskBitmap);
      const std::size_t colours = std::min<std::size_t>(At(palettes, frame.paletteIndex)[256], 256);
      std::uint32_t rop = gdi::kSrcCopy;
      // An opaque frame copies solid black over its rectangle. A transparent one uses AND, so
      // white at its transparent index leaves the mask as earlier frames made it.
      if (frame.hasTransparency) {
        maskTable[frame.transparentIndex] = gdi::kWhite;
        rop = gdi::kSrcAnd;
      }
      LoadStripTable(std::span<const std::uint32_t>(maskTable).first(colours));
      maskTable[frame.transparentIndex] = gdi::kBlack;
      gdi::BitBlt(canvasDC, frame.left, frame.top, frame.width, frame.height, stripDC, frame.streamStart, 0, rop);
      // DrawFrame next draws the frame through canvasDC, so the canvas must be selected again. The
      // strip is left with mask colours, and an appliedTable of -1 forces the next copy to load
      // its own.
      canvasDC.Select(&*canvasBitmap);
      appliedTable = -1;
    }
    return;
  }
  if (frame.disposal == 2) {
    // Cleared areas must be black here as well as white in the mask: the OR pass in BlitFrame
    // would otherwise add leftover colour to the target.
    gdi::FillRect(canvasDC, frame.left, frame.top, frame.left + frame.width, frame.top + frame.height, gdi::kBlack);
    if (maskBitmap) {
      canvasDC.Select(&*maskBitmap);
      gdi::FillRect(canvasDC, frame.left, frame.top, frame.left + frame.width, frame.top + frame.height, gdi::kWhite);
      canvasDC.Select(&*canvasBitmap);
    }
  } else if (frame.disposal == 3) {
    rowsBack(canvasRow, rowStart, rowBytes, savedRows);
    if (maskBitmap) rowsBack(maskRow, maskStart, maskBytes, savedMaskRows);
  }
}

void ucAniGIF::ComputeScale(std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t& width, std::int32_t& height,
                            float& scaleX, float& scaleY) const {
  if (currentFrame == 0) return;
  const double cw = canvas.width > 0 ? canvas.width : 1;
  const double ch = std::abs(canvas.height) > 0 ? std::abs(canvas.height) : 1;
  const double rx = width / cw, ry = height / ch;
  const auto both = [&](double factor) {
    scaleX = scaleY = static_cast<float>(factor);
    width = N(factor * cw);
    height = N(factor * ch);
  };
  switch (stretchMode) {
    case 0:
      scaleX = scaleY = 1;
      width = std::min<std::int32_t>(width, static_cast<std::int32_t>(cw));
      height = std::min<std::int32_t>(height, static_cast<std::int32_t>(ch));
      break;
    // The smaller ratio fits the whole GIF: 100 x 50 in 300 x 100 gives ratios 3 and 2, so 200 x
    // 100 at scale 2.
    case 1: both(std::min(rx, ry)); break;
    case 2:
      scaleX = static_cast<float>(rx);
      scaleY = static_cast<float>(ry);
      break;
    // Like mode 1 but never enlarging: the same 100 x 50 GIF in 300 x 100 stays at scale 1, and in
    // 50 x 100 it shrinks to 50 x 25.
    case 3: both(rx > 1 && ry > 1 ? 1.0 : std::min(rx, ry)); break;
    case 4:
      scaleX = scaleY = 1;
      width = static_cast<std::int32_t>(cw);
      height = static_cast<std::int32_t>(ch);
      break;
    default: break;
  }
}

void ucAniGIF::MirrorFrames(std::int32_t fromStyle, bool firstOnly, bool canvasToo) {
  // 0x20 says BuildFrames has already mirrored frame 1; flipping it again would undo that, so the
  // loop starts at 2. The marker is cleared here and serves one call.
  const std::size_t start = (mirrorMode & 0x20) ? 2 : 1;
  mirrorMode &= ~0x20;
  if (fromStyle == mirrorMode) return;
  const std::size_t last = firstOnly ? 1 : frames.size();
  const bool horizontal = ((fromStyle ^ mirrorMode) & 1) != 0;
  const bool vertical = ((fromStyle ^ mirrorMode) & 2) != 0;
  if (!horizontal && !vertical) return;
  for (std::size_t k = start; k <= last && k <= frames.size(); ++k) {
    FrameRecord& f = frames[k - 1];
    if (horizontal) f.left = canvas.width - (f.left + f.width);
    if (vertical) f.top = canvas.height - (f.top + f.height);
    // A negative source size reads backwards from its starting point: a frame at strip column 40
    // and 30 wide starts at column 69 with width -30.
    gdi::StretchBlt(stripDC, f.streamStart, 0, f.width, f.height, stripDC,
                    horizontal ? f.streamStart + f.width - 1 : f.streamStart, vertical ? f.height - 1 : 0,
                    horizontal ? -f.width : f.width, vertical ? -f.height : f.height, gdi::kSrcCopy);
  }
  if (canvasToo && canvasBitmap) {
    const auto flip = [&] {
      gdi::StretchBlt(canvasDC, 0, 0, canvas.width, canvas.height, canvasDC, horizontal ? canvas.width - 1 : 0,
                      vertical ? canvas.height - 1 : 0, horizontal ? -canvas.width : canvas.width,
                      vertical ? -canvas.height : canvas.height, gdi::kSrcCopy);
    };
    // The canvas holds earlier frames in the old orientation, so it and its mask turn with the
    // strip.
    flip();
    if (maskBitmap) {
      canvasDC.Select(&*maskBitmap);
      flip();
      canvasDC.Select(&*canvasBitmap);
    }
  }
}

}  // namespace kavo
