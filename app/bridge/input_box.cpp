/*
 * Builds a modal dialog for one line of text in memory and runs it. showInputBox writes a
 * DLGTEMPLATE through TemplateWriter: a header, then four controls. It passes an InputBoxState on
 * its own stack as the dialog's creation parameter. inputBoxProc keeps that pointer in DWLP_USER,
 * fills the prompt and the edit field on WM_INITDIALOG, and on OK copies the edit's text into the
 * state before ending the dialog, so the caller reads the text after the modal call returns.
 */
#include "app/bridge/input_box.h"

#include <cstdint>
#include <vector>

#include "foundation/system/c_boundary.h"

namespace zorv {
namespace {

// Lives on showInputBox's stack for the whole modal call; the two pointers are read only during
// WM_INITDIALOG, and entered is filled only on OK.
struct InputBoxState {
    const std::wstring* prompt;
    const std::wstring* initialText;
    std::wstring entered;
};

// An in-memory dialog template: words appended in order, items aligned to 4 bytes.
class TemplateWriter {
public:
    void word(std::uint16_t value) { words_.push_back(value); }
    void dword(std::uint32_t value) {
        word(static_cast<std::uint16_t>(value & 0xFFFF));
        word(static_cast<std::uint16_t>(value >> 16));
    }
    void text(const wchar_t* value) {
        for (; *value != L'\0'; ++value) word(static_cast<std::uint16_t>(*value));
        word(0);
    }
    // Pads to an even word count, so that each item starts 4 bytes aligned from the template's
    // start, as the DLGITEMTEMPLATE format requires.
    void align() {
        if (words_.size() % 2 != 0) word(0);
    }
    void item(DWORD style, short x, short y, short cx, short cy, std::uint16_t id, std::uint16_t classAtom,
              const wchar_t* title) {
        align();
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        word(static_cast<std::uint16_t>(x));
        word(static_cast<std::uint16_t>(y));
        word(static_cast<std::uint16_t>(cx));
        word(static_cast<std::uint16_t>(cy));
        word(id);
        // 0xFFFF tells the dialog manager that the next word is a predefined class atom rather
        // than a class name string.
        word(0xFFFF);
        word(classAtom);
        text(title);
        word(0);  // no creation data
    }
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    std::vector<std::uint16_t> words_;
};

constexpr std::uint16_t kButtonAtom = 0x0080;
constexpr std::uint16_t kEditAtom = 0x0081;
constexpr std::uint16_t kStaticAtom = 0x0082;
constexpr int kPromptId = 101;

INT_PTR CALLBACK inputBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return guardedCall([&]() -> INT_PTR {
        // Zero until WM_INITDIALOG stores the pointer, so messages that come earlier see a null
        // state; the OK branch checks for it.
        auto* state = reinterpret_cast<InputBoxState*>(::GetWindowLongPtrW(box, DWLP_USER));
        switch (message) {
            case WM_INITDIALOG:
                state = reinterpret_cast<InputBoxState*>(lParam);
                ::SetWindowLongPtrW(box, DWLP_USER, lParam);
                ::SetDlgItemTextW(box, kPromptId, state->prompt->c_str());
                ::SetDlgItemTextW(box, kInputBoxEditId, state->initialText->c_str());
                return TRUE;
            case WM_COMMAND:
                if (LOWORD(wParam) == IDOK && state != nullptr) {
                    const HWND edit = ::GetDlgItem(box, kInputBoxEditId);
                    // The length plus one leaves room for the terminating null; the string is then
                    // cut to the count of characters actually copied.
                    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(edit)) + 1, L'\0');
                    text.resize(static_cast<std::size_t>(::GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
                    state->entered = std::move(text);
                    ::EndDialog(box, IDOK);
                    return TRUE;
                }
                // Esc and the close box also send IDCANCEL here, so they end the dialog without
                // touching entered.
                if (LOWORD(wParam) == IDCANCEL) {
                    ::EndDialog(box, IDCANCEL);
                    return TRUE;
                }
                return FALSE;
            default:
                return FALSE;
        }
    });
}

}  // namespace

std::optional<std::wstring> showInputBox(HWND owner, const std::wstring& title, const std::wstring& prompt,
                                         const std::wstring& initialText) {
    TemplateWriter writer;
    writer.dword(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    writer.dword(WS_EX_TOPMOST);
    // Must equal the number of item calls below (four). Coordinates and sizes are dialog units,
    // and without DS_SETFONT no font entry follows the title.
    writer.word(4);  // items
    writer.word(0);
    writer.word(0);
    writer.word(220);
    writer.word(74);
    writer.word(0);  // no menu
    writer.word(0);  // the dialog class
    writer.text(title.c_str());
    writer.item(SS_LEFT, 7, 7, 206, 18, kPromptId, kStaticAtom, L"");
    writer.item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 28, 206, 13, kInputBoxEditId, kEditAtom, L"");
    writer.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 110, 50, 50, 14, IDOK, kButtonAtom, L"OK");
    writer.item(BS_PUSHBUTTON | WS_TABSTOP, 163, 50, 50, 14, IDCANCEL, kButtonAtom, L"Cancel");
    InputBoxState state{&prompt, &initialText, {}};
    // Returns only after EndDialog, so the address of the stack state stays valid throughout. A
    // failure returns -1, which is not IDOK and so gives no value.
    const INT_PTR answer = ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), writer.get(), owner, &inputBoxProc,
                                                     reinterpret_cast<LPARAM>(&state));
    if (answer != IDOK) return std::nullopt;
    return state.entered;
}

}  // namespace zorv
