// The client's own pictures, embedded in the executable: GIF resources by type and numeric id (the
// card faces, buttons, portraits, marks the table loads at run time), and the form pictures that
// belong to the windows' design (tables, bars, frame skin, dialog backgrounds), by name.
//
// Form picture names are "<Form>.<control>", with "_<index>" for a member of a control array and
// "Picture" for a window's own background: "MainForm.Pic1", "MainForm.ImgClose_2",
// "Score.Picture", "frmExit.Image_exit1".
#pragma once

#include <cstdint>
#include <future>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/picture/picture.h"

namespace kavo {

// The bytes of a resource. The type is compared without regard to case, as resource types are;
// only "GIF" exists. Absent ids (and other types) give nullopt.
std::optional<std::span<const std::uint8_t>> FindResource(std::string_view type, int id);

// The bytes of a form picture, by exact name.
std::optional<std::span<const std::uint8_t>> FindFormPicture(std::string_view name);

// Every id of the type, ascending (empty for an unknown type).
std::vector<int> ResourceIds(std::string_view type);

// Every form picture name, ascending.
std::vector<std::string_view> FormPictureNames();

// The decoded form picture (see gif_decode.h); nullopt when the name is unknown.
std::optional<Picture> LoadFormPicture(std::string_view name);

// Embedded bytes (a resource's or a form picture's) decoded, as an EmbeddedReading; or handed out
// by DecodeEmbeddedAhead.
std::optional<Picture> DecodeEmbedded(std::span<const std::uint8_t> bytes);

// Starts decoding these embedded pictures (bytes from FindResource or FindFormPicture) on a thread
// of its own, one after another in this order. DecodeEmbedded hands each out the first time it is
// asked for it, once decoded, instead of decoding it there; asked for again, it is decoded again.
// For the pictures a window shows as it opens: decoded from the program's start while the program
// makes its application and window. Without a thread to be had, nothing changes.
void DecodeEmbeddedAhead(const std::vector<std::span<const std::uint8_t>>& pictures);
// The picture decoded ahead for these bytes, taken out, so that nobody else is handed it and
// dropping the future lets it go; no future (not valid) when none is decoded ahead.
std::future<std::optional<Picture>> TakeEmbeddedAhead(std::span<const std::uint8_t> bytes);
// Lets go of the pictures decoded ahead that nobody asked for (a thread still decoding one lets it
// go when done).
void ForgetEmbeddedAhead();
// How many pictures decoded ahead nobody asked for yet.
std::size_t EmbeddedAheadNotTaken();

// Held while embedded bytes are read (a picture decoded, a header looked at). When the last of the
// readings going on, on any thread, ends, the pages go back (ReleaseEmbeddedPages): handing them
// back under another reading, say a window-sized picture decoded on a thread of its own, would only
// make that one read its pages in again, and again at every small picture decoded beside it.
class EmbeddedReading {
 public:
  EmbeddedReading();
  ~EmbeddedReading();
  EmbeddedReading(const EmbeddedReading&) = delete;
  EmbeddedReading& operator=(const EmbeddedReading&) = delete;
};

// The pages of the program's image that hold the embedded pictures taken out of its memory; they
// stay readable (read again from the program's file when next touched). Their bytes are read once
// each, to decode a picture, and the first touch of a page of the program's image maps a whole run
// of pages around it, so without this most of the pictures the program carries would stay resident.
void ReleaseEmbeddedPages();

}  // namespace kavo
