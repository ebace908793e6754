#pragma once
// Top-level forms: the main window and modal dialogs.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/controls.h"
#include "framework/shortcuts.h"

constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

// Sizeable: the frame can be dragged, down to the design's client size and no smaller.
enum class TBorderStyle { Single, Sizeable, Dialog };
enum class TPosition { Default, ScreenCenter };

class TForm : public TWinControl {
  public:
    explicit TForm(TComponent* owner);

    void SetClientSize(int width, int height) { clientWidth_ = width, clientHeight_ = height; }
    void SetBorderStyle(TBorderStyle style) { borderStyle_ = style; }
    void SetPosition(TPosition position) { position_ = position; }
    void SetTopMost(bool topMost) { topMost_ = topMost; }
    void SetShowHint(bool showHint) { showHint_ = showHint; }
    void SetContextHelp(bool help) { contextHelp_ = help; }
    // The form's first Show maximises it (its normal place and size stay for the restore).
    void SetShowMaximized(bool maximized) { showMaximized_ = maximized; }
    // The button Escape presses, as a dialog's キャンセル; without one Escape closes nothing.
    void SetCancelButton(TButton* button) { cancelButton_ = button; }
    // The control that has the focus when the form is shown.
    void SetActiveControl(TWinControl* control) { activeControl_ = control; }
    // An item added at the end of the window's system menu (Alt+Space), after a separator.
    void AddSystemMenuItem(const std::string& caption, std::function<void()> run);

    void Show();
    // Runs a nested message loop until the form closes; the rest of the program is disabled.
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    // A modal form ends its loop; the main form ends the program.
    void Close();
    // Destroys the form once the message being handled is done.
    void Release();
    // Runs action once the messages posted before it are handled (a drop posted at start among
    // them); an error it raises is shown as any other.
    void PostAction(std::function<void()> action);

    // Long work inside a message handler that gives the window turns (a long drop) runs between
    // these. A request to close the form meanwhile only marks it: the work sees the mark at its
    // next turn and stops, and the form closes when the last of them has ended.
    void BeginWork() { ++working_; }
    void EndWork();
    bool CloseRequested() const { return closeRequested_; }
    bool Working() const { return working_ > 0; }

    // Design pixels to screen pixels: the font's actual text height over 12.
    int ScaleValue(int designPixels);
    // The design's client area in screen pixels: a form's size at start, a sizeable one's least.
    SIZE DesignClientSize() { return {ScaleValue(clientWidth_), ScaleValue(clientHeight_)}; }
    // The size of the whole window around a client area of this size, with the form's frame.
    SIZE FrameSizeFor(int clientWidth, int clientHeight) const;

    static TForm* FromHandle(HWND window);

    // Key chords that reach the form from every one of its controls.
    TShortcutList Shortcuts;

    TNotifyEvent OnShow;
    // The client area has a new size (never raised while minimised).
    TNotifyEvent OnResize;
    // A form that is no modal dialog is about to close, or the session is ending: the moment to
    // keep what should outlive it.
    TNotifyEvent OnClose;
    std::function<void(TObject*, HDC)> OnPaint;
    // The form became the active window (not minimised).
    TNotifyEvent OnActivate;
    // Another program (or this one) changed the clipboard; raised once WatchClipboard was called.
    TNotifyEvent OnClipboardUpdate;
    // Asks the system for OnClipboardUpdate for as long as the window lives.
    void WatchClipboard();

  protected:
    CreateParams GetCreateParams() override;
    void CreateWnd() override;
    void WndProc(TMessage& message) override;

  private:
    void Paint();
    void AddHints();
    HWND FocusedChild() const;
    TButton* cancelButton_ = nullptr;
    // The button Enter presses, or nullptr.
    TButton* DefaultButton() const;
    void FocusControl(HWND control);
    void RestoreFocus();

    int clientWidth_ = 0, clientHeight_ = 0;
    TBorderStyle borderStyle_ = TBorderStyle::Single;
    TPosition position_ = TPosition::Default;
    bool topMost_ = false;
    bool showMaximized_ = false;
    bool showHint_ = false;
    bool contextHelp_ = false;
    bool modal_ = false;
    int working_ = 0;
    bool closeRequested_ = false;
    int modalResult_ = mrNone;
    int scaleNumerator_ = 0;  // the font's character height, once known
    TWinControl* activeControl_ = nullptr;
    HWND tooltip_ = nullptr;
    HWND focusWhenDeactivated_ = nullptr;
    std::vector<std::function<void()>> systemMenuItems_;
    std::vector<std::function<void()>> postedActions_;
};

// Makes a control owned by form on parent at the design's place, with its caption; extra
// arguments go to the control's constructor.
template <typename Control, typename... Extra>
Control* PlaceControl(TForm* form, TWinControl* parent, RECT bounds, const char* caption,
                      Extra... extra) {
    auto* control = new Control(form, extra...);
    control->SetParent(parent);
    control->SetBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
    control->SetCaption(caption);
    return control;
}
