/*
 * Routes typed text and keys into edits of the one focused field, held in a static pointer that
 * all fields share. Input of any kind becomes a candidate string: new text passes the character
 * filter, while deletion and cancelling work on text already held. Apply then stores the result,
 * refreshes the label and reports the change. Focus moves through ActivateInputField and
 * DeactivateInputField, which keep the shared pointer and the field's own flag in step.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Utf8.h"

namespace th {

namespace {

// The reset hook is added once, on first use, so an engine reset drops the focus and no field
// stays focused in the shared pointer.
Ptr<InputField>& Focus() {
    static Ptr<InputField> focus;
    static bool hooked = [] {
        Engine::AddResetHook([] { focus = nullptr; });
        return true;
    }();
    (void)hooked;
    return focus;
}

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool Contains(const std::vector<char32_t>& text, char32_t c) {
    for (char32_t x : text)
        if (x == c) return true;
    return false;
}

}  // namespace

InputField* InputField::focused() {
    return Focus().get();
}

bool InputField::SendTextInput(std::string_view typed) {
    InputField* field = focused();
    if (!field) return false;
    field->AppendTypedText(typed);
    return true;
}

// `current` is the text accepted so far, so the limit and the position rules follow each added
// character. A limit of zero or below means none.
bool InputField::Accepts(const std::vector<char32_t>& current, char32_t c) const {
    if (characterLimit > 0 && current.size() >= static_cast<size_t>(characterLimit)) return false;
    // Tested before the control-character check, which would otherwise reject a newline because
    // its code is below 0x20.
    if (c == U'\n') return lineType == LineType::MultiLineNewline && contentType == ContentType::Standard;
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
        case ContentType::Standard:
            return true;
        case ContentType::IntegerNumber:
            return IsDigit(c) || (c == U'-' && current.empty());
        case ContentType::DecimalNumber:
            // "-1.5" passes: the minus comes while the text is empty and the point is the first. A
            // second point or a later minus is dropped.
            return IsDigit(c) || (c == U'-' && current.empty()) || (c == U'.' && !Contains(current, U'.'));
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c);
    }
    return false;
}

// `base` is kept as it is and only `typed` is filtered, against the growing result. For an
// IntegerNumber field, base "12" and typed "-3a4" give "1234": the minus is no longer first and
// the letter is refused, but the rest still goes in.
std::string InputField::Filtered(std::string_view base, std::string_view typed) const {
    std::vector<char32_t> out = utf8::Decode(base);
    for (char32_t c : utf8::Decode(typed)) {
        if (c == U'\r') c = U'\n';
        if (Accepts(out, c)) out.push_back(c);
    }
    return utf8::Encode(out);
}

// Unchanged text returns early, with no label update and no event. The label is refreshed before
// the listeners run, so they see the field in its new state.
void InputField::Apply(std::string value, bool notify) {
    if (value == text_) return;
    text_ = std::move(value);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view value) {
    Apply(Filtered({}, value), true);
}

void InputField::SetTextWithoutNotify(std::string_view value) {
    Apply(Filtered({}, value), false);
}

void InputField::AppendTypedText(std::string_view typed) {
    Apply(Filtered(text_, typed), true);
}

// Works on code points, not bytes, so a character encoded in several bytes goes whole and the
// UTF-8 stays valid.
void InputField::Backspace() {
    std::vector<char32_t> cps = utf8::Decode(text_);
    if (cps.empty()) return;
    cps.pop_back();
    Apply(utf8::Encode(cps), true);
}

void InputField::UpdateLabel() {
    if (textComponent) textComponent->text = text_;
    if (placeholder) placeholder->SetEnabled(text_.empty());
}

// A repeated call while focused does nothing, which keeps the snapshot for CancelEdit from being
// overwritten in mid-edit, as when a press and a selection both activate the field.
void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    // The other field ends its edit first, so its onEndEdit runs before this field takes the
    // focus.
    if (InputField* other = focused(); other && other != this) other->DeactivateInputField();
    focused_ = true;
    textBeforeEdit_ = text_;
    Focus() = this;
}

// The flag and the shared pointer are cleared before onEndEdit runs, so a listener that ends the
// edit again returns at once and the event is not repeated.
void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    if (Focus().get() == this) Focus() = nullptr;
    onEndEdit.Invoke(text_);
}

void InputField::Submit() {
    if (!focused_) return;
    Ptr<InputField> self = this;  // a submit listener may close the dialog holding this field at once
    onSubmit.Invoke(text_);
    if (self) DeactivateInputField();
}

// Listeners get onValueChanged with the restored text, then onEndEdit. If nothing had changed,
// only onEndEdit runs.
void InputField::CancelEdit() {
    if (!focused_) return;
    Apply(textBeforeEdit_, true);
    DeactivateInputField();
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button == PointerEventData::InputButton::Left) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    Selectable::OnDeselect(eventData);
    DeactivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
    if (Input::GetKeyDown(KeyCode::Return)) {
        if (lineType == LineType::SingleLine) {
            Submit();
        } else {
            // Goes through the filter like typing, so a field with a content type other than
            // Standard drops the newline.
            AppendTypedText("\n");
        }
    } else if (Input::GetKeyDown(KeyCode::Escape)) {
        CancelEdit();
    }
}

}  // namespace th
