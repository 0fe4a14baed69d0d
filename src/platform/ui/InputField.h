#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ptr.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"

namespace th {

// A one-line (or multi-line) text entry. A press on it focuses it; typed text arrives through
// SendTextInput (the window backend forwards its text-input events there) or AppendTypedText, is
// filtered by contentType (IntegerNumber: digits and a leading '-'; DecimalNumber: also one '.';
// Alphanumeric: ASCII letters and digits) and cut at characterLimit code points (0: no limit).
// While focused, Backspace deletes the last character, Return submits (a single-line field) and
// Escape restores the text from before the edit; both end the edit, as does a press elsewhere.
// textComponent shows the text; placeholder is enabled while the text is empty.
class InputField : public Selectable {
public:
    enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Alphanumeric = 3 };
    enum class LineType { SingleLine = 0, MultiLineNewline = 1 };

    Ptr<Text> textComponent;
    Ptr<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    int characterLimit = 0;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onSubmit;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Filtered and limited like typing; onValueChanged runs when the text changes.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends the edit: onEndEdit runs when the field was focused.
    void DeactivateInputField();
    void AppendTypedText(std::string_view typed);
    void Backspace();
    void Submit();
    void CancelEdit();

    // The field typed text goes to, if any.
    static InputField* focused();
    // Hands typed text to the focused field; false when none is focused.
    static bool SendTextInput(std::string_view typed);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool Accepts(const std::vector<char32_t>& current, char32_t c) const;
    std::string Filtered(std::string_view base, std::string_view typed) const;
    void Apply(std::string value, bool notify);
    void UpdateLabel();

    std::string text_;
    std::string textBeforeEdit_;
    bool focused_ = false;
};

}  // namespace th
