#pragma once
// The small value types of the screen vocabulary: modal results, close actions, message kinds and
// buttons, colours, cursors and shortcuts. Modal results keep their classic numbers (mrYes is 6), as
// screens pass them around as plain integers.

#include <QColor>
#include <QString>

#include <initializer_list>

namespace vcl {

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

enum TCloseAction
{
    caNone,
    caHide,
    caFree,
    caMinimize
};

enum TMsgDlgType
{
    mtWarning,
    mtError,
    mtInformation,
    mtConfirmation,
    mtCustom
};

enum TMsgDlgBtn
{
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll
};

// A set of message buttons, written as {mbYes, mbNo}.
class TMsgDlgButtons
{
public:
    constexpr TMsgDlgButtons() = default;
    constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons)
    {
        for (TMsgDlgBtn b : buttons)
            bits_ |= 1u << b;
    }
    constexpr bool Contains(TMsgDlgBtn b) const { return (bits_ & (1u << b)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr bool operator==(const TMsgDlgButtons&) const = default;
    QString ToString() const; // "[mbYes, mbNo]", for messages of tests

private:
    unsigned bits_ = 0;
};

inline constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline constexpr TMsgDlgButtons mbYesNo{mbYes, mbNo};
inline constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// The modal result that a button gives.
TModalResult ModalResultOf(TMsgDlgBtn b);
QString MsgDlgTypeName(TMsgDlgType t); // "mtWarning", for messages of tests

// Flags of the classic message box call (Application->MessageBox); its results are the modal results.
constexpr int MB_OK = 0x0;
constexpr int MB_OKCANCEL = 0x1;
constexpr int MB_ABORTRETRYIGNORE = 0x2;
constexpr int MB_YESNOCANCEL = 0x3;
constexpr int MB_YESNO = 0x4;
constexpr int MB_RETRYCANCEL = 0x5;
constexpr int MB_ICONHAND = 0x10;
constexpr int MB_ICONSTOP = 0x10;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONEXCLAMATION = 0x30;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONASTERISK = 0x40;
constexpr int MB_ICONINFORMATION = 0x40;
constexpr int MB_DEFBUTTON1 = 0x000;
constexpr int MB_DEFBUTTON2 = 0x100;
constexpr int MB_DEFBUTTON3 = 0x200;
constexpr int IDOK = mrOk;
constexpr int IDCANCEL = mrCancel;
constexpr int IDABORT = mrAbort;
constexpr int IDRETRY = mrRetry;
constexpr int IDIGNORE = mrIgnore;
constexpr int IDYES = mrYes;
constexpr int IDNO = mrNo;

// Colours by their classic names; the system colours are those of a classic desktop theme.
using TColor = QColor;
TColor RGB(int r, int g, int b);
extern const TColor clBlack, clWhite, clRed, clGreen, clBlue, clNavy, clMaroon, clGray, clSilver, clYellow,
    clAqua, clLime, clFuchsia, clPurple, clTeal, clOlive;
extern const TColor clBtnFace, clWindow, clWindowText, clMenu, clInfoBk, clHighlight, clHighlightText,
    clGrayText;

enum TCursor
{
    crDefault = 0,
    crArrow = -2,
    crIBeam = -4,
    crHourGlass = -11,
    crNo = -12,
    crSQLWait = -17,
    crHandPoint = -21
};

// A shortcut is a key with its modifiers, as QKeyCombination::toCombined() packs them; 0 is none.
using TShortCut = int;
TShortCut ShortCut(int key, Qt::KeyboardModifiers shift = Qt::NoModifier);
// "Ctrl+S", "Ins", "Alt+Enter", "Ctrl+Del", "Esc", "F3"; an unknown text gives 0.
TShortCut TextToShortCut(const QString& text);
QString ShortCutToText(TShortCut sc);

} // namespace vcl
