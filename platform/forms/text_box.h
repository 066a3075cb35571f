// The text box: editable text in UTF-8 with a selection counted in characters. Setting Text
// raises Change at once; typed characters arrive as KeyPress (which may change or cancel them) and
// are inserted unless the box is Locked or the text would exceed MaxLength characters.
#pragma once

#include <string>

#include "platform/forms/control.h"

namespace kavo::forms {

class TextBox : public Control {
 public:
  TextBox(Container& host, std::string name);

  const std::string& Text() const { return text_; }
  // Raises Change; the caret goes to the start.
  void SetText(std::string text);
  // Characters the user may type; 0 is no limit (the program may set longer texts).
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int n);
  // Caret and selection in characters; out-of-range values are clipped to the text.
  int SelStart() const { return selStart_; }
  void SetSelStart(int n);
  int SelLength() const { return selLength_; }
  void SetSelLength(int n);
  std::string SelText() const;
  // Replaces the selection (raises Change); MaxLength does not apply to the program.
  void SetSelText(std::string text);
  bool Locked() const { return locked_; }
  void SetLocked(bool on) { locked_ = on; }
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool on);
  // Shown in place of every character when not 0 (a code point).
  int PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(int ch);
  int Alignment() const { return alignment_; }
  void SetAlignment(int alignment);
  // Length in characters.
  int Length() const;

  bool CanTakeFocus() const override { return true; }

 protected:
  void DefaultKeyDown(int keyCode, int shift) override;
  void DefaultKeyPress(int keyAscii) override;
  void DefaultPaste(std::string_view utf8) override;
  void CopyStateFrom(const Control& source) override;

 private:
  // The user's edit: replaces the selection with text, respecting MaxLength; false when refused.
  bool UserInsert(std::u32string text);
  void ReplaceSelection(const std::u32string& text);

  std::string text_;
  int maxLength_ = 0;
  int selStart_ = 0;
  int selLength_ = 0;
  bool locked_ = false;
  bool multiLine_ = false;
  int passwordChar_ = 0;
  int alignment_ = kAlignLeft;
};

}  // namespace kavo::forms
