#include "platform/forms/text_box.h"

#include <algorithm>

#include "platform/errors/errors.h"
#include "platform/forms/utf8.h"

namespace kavo::forms {

TextBox::TextBox(Container& host, std::string name) : Control(host, std::move(name), ControlKind::TextBox) {
  props_.borderStyle = 1;
}

int TextBox::Length() const { return static_cast<int>(DecodeUtf8(text_).size()); }

void TextBox::SetText(std::string text) {
  if (text != text_ || selStart_ != 0 || selLength_ != 0) Changed();
  text_ = std::move(text);
  selStart_ = 0;
  selLength_ = 0;
  // Every assignment raises Change, at once.
  RaiseChange();
}

void TextBox::SetMaxLength(int n) {
  if (n < 0) ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue), Name() + ": negative MaxLength");
  maxLength_ = n;
}

void TextBox::SetSelStart(int n) {
  if (n < 0) ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue), Name() + ": negative SelStart");
  n = std::min(n, Length());
  if (n == selStart_ && selLength_ == 0) return;
  selStart_ = n;
  selLength_ = 0;
  Changed();
}

void TextBox::SetSelLength(int n) {
  if (n < 0) ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue), Name() + ": negative SelLength");
  n = std::min(n, Length() - selStart_);
  if (n == selLength_) return;
  selLength_ = n;
  Changed();
}

std::string TextBox::SelText() const {
  std::u32string chars = DecodeUtf8(text_);
  return EncodeUtf8(std::u32string_view(chars).substr(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_)));
}

void TextBox::SetSelText(std::string text) {
  ReplaceSelection(DecodeUtf8(text));
  RaiseChange();
}

void TextBox::ReplaceSelection(const std::u32string& text) {
  std::u32string chars = DecodeUtf8(text_);
  std::size_t at = std::min(static_cast<std::size_t>(selStart_), chars.size());
  std::size_t len = std::min(static_cast<std::size_t>(selLength_), chars.size() - at);
  chars.replace(at, len, text);
  text_ = EncodeUtf8(chars);
  selStart_ = static_cast<int>(at + text.size());
  selLength_ = 0;
  Changed();
}

bool TextBox::UserInsert(std::u32string text) {
  if (locked_) return false;
  if (maxLength_ > 0) {
    int room = maxLength_ - (Length() - selLength_);
    if (room <= 0 && !text.empty()) return false;
    // A pasted text is cut to what fits; a typed character either fits or is refused.
    if (static_cast<int>(text.size()) > room) text.resize(static_cast<std::size_t>(std::max(room, 0)));
  }
  ReplaceSelection(text);
  RaiseChange();
  return true;
}

void TextBox::SetMultiLine(bool on) {
  if (on == multiLine_) return;
  multiLine_ = on;
  Changed();
}

void TextBox::SetPasswordChar(int ch) {
  if (ch == passwordChar_) return;
  passwordChar_ = ch;
  Changed();
}

void TextBox::SetAlignment(int alignment) {
  if (alignment < kAlignLeft || alignment > kAlignCenter)
    ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue), Name() + ": Alignment " + std::to_string(alignment));
  if (alignment == alignment_) return;
  alignment_ = alignment;
  Changed();
}

void TextBox::DefaultKeyPress(int keyAscii) {
  if (keyAscii == kKeyBack) {
    if (locked_) return;
    if (selLength_ == 0) {
      if (selStart_ == 0) return;
      --selStart_;
      selLength_ = 1;
    }
    ReplaceSelection({});
    RaiseChange();
    return;
  }
  if (keyAscii == kKeyReturn) {
    if (multiLine_) UserInsert(U"\r\n");
    return;
  }
  // Other control characters (the clipboard chords among them) insert nothing.
  if (keyAscii < 32 || keyAscii == 127 || keyAscii > 0x10FFFF) return;
  UserInsert(std::u32string(1, static_cast<char32_t>(keyAscii)));
}

void TextBox::DefaultKeyDown(int keyCode, int shift) {
  const int len = Length();
  const bool extend = (shift & kShiftMask) != 0;
  int start = selStart_, length = selLength_;
  switch (keyCode) {
    case kKeyDelete:
      if (locked_) return;
      if (selLength_ == 0) {
        if (selStart_ >= len) return;
        selLength_ = 1;
      }
      ReplaceSelection({});
      RaiseChange();
      return;
    case kKeyLeft:
      if (extend) {
        if (start > 0) --start, ++length;
      } else if (length > 0) {
        length = 0;
      } else if (start > 0) {
        --start;
      }
      break;
    case kKeyRight:
      if (extend) {
        if (start + length < len) ++length;
      } else if (length > 0) {
        start += length;
        length = 0;
      } else if (start < len) {
        ++start;
      }
      break;
    case kKeyHome:
      length = extend ? length + start : 0;
      start = 0;
      break;
    case kKeyEnd:
      if (extend) {
        length = len - start;
      } else {
        start = len;
        length = 0;
      }
      break;
    default: return;
  }
  if (start == selStart_ && length == selLength_) return;
  selStart_ = start;
  selLength_ = length;
  Changed();
}

void TextBox::DefaultPaste(std::string_view utf8) {
  std::u32string text = DecodeUtf8(utf8);
  // A one-line box takes the first line only.
  if (!multiLine_) {
    auto cut = text.find_first_of(U"\r\n");
    if (cut != std::u32string::npos) text.resize(cut);
  }
  if (!text.empty()) UserInsert(std::move(text));
}

void TextBox::CopyStateFrom(const Control& source) {
  Control::CopyStateFrom(source);
  if (auto* box = dynamic_cast<const TextBox*>(&source)) {
    text_ = box->text_;
    maxLength_ = box->maxLength_;
    locked_ = box->locked_;
    multiLine_ = box->multiLine_;
    passwordChar_ = box->passwordChar_;
    alignment_ = box->alignment_;
  }
}

}  // namespace kavo::forms
