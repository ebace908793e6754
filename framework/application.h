#pragma once
// The application object: title, main form, message loop, and the one way every error reaches
// the user.
#include <windows.h>

#include <functional>
#include <string>

#include "framework/component.h"

class TForm;

class TApplication : public TComponent {
  public:
    TApplication();

    void Initialize();
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }

    // Creates a form owned by the application; the first one becomes the main form.
    template <typename Form>
    Form* CreateForm() {
        auto* form = new Form(this);
        if (mainForm_ == nullptr)
            mainForm_ = form;
        return form;
    }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and dispatches messages until it closes.
    void Run();
    // The whole program: initialises, sets the title, makes the forms and runs until the main
    // form closes, then destroys it. An error escaping start-up is shown like any other and
    // makes the exit code 1; otherwise it is 0.
    int Execute(const std::string& title, const std::function<void()>& createForms);
    // Dispatches one message; false for WM_QUIT.
    bool HandleMessage();

    // To be called inside a catch block: shows the error being handled, unless it is EAbort.
    void HandleException(TObject* sender);
    void ShowException(const std::string& message);

    // A message box (UTF-8 texts), modal for the whole program while it is up. With no owner
    // given it is owned by the active window or the main form.
    int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags);

    // While a modal dialog or a message box is up, the main form gives up always-on-top.
    void NormalizeTopMosts();
    void RestoreTopMosts();
    // The main form stood always on top when the modal windows now up began: they stand there
    // in its place, above other programs' always-on-top windows too, as it would be.
    bool ModalsOnTop() const { return topMostLevel_ > 0 && mainWasTopMost_; }

    // Replaced by tests to see what would be shown without a real box.
    using MessageBoxFn = int(WINAPI*)(HWND, LPCWSTR, LPCWSTR, UINT);
    MessageBoxFn MessageBoxFunction = ::MessageBoxW;

  protected:
    void Notification(TComponent* component, TOperation operation) override;

  private:
    HWND BoxOwner() const;

    std::string title_;
    TForm* mainForm_ = nullptr;
    int topMostLevel_ = 0;
    bool mainWasTopMost_ = false;
};

extern TApplication* const Application;
