#pragma once
// A read-only multi-line text box whose lines grow, or are cleared all at once. Lines are UTF-8,
// file names among them WTF-8; the screen shows a lone surrogate as U+FFFD, the lines keep it.
#include <chrono>

#include "framework/controls.h"
#include "framework/string_list.h"

class TMemo;

class TMemoLines final : public TStrings {
  public:
    explicit TMemoLines(TMemo& memo) : memo_(memo) {}
    int Count() const override { return static_cast<int>(lines_.size()); }
    const std::string& operator[](int index) const override {
        return lines_.at(static_cast<std::size_t>(index));
    }
    // Shown at once, or while an update is open, at the next Flush.
    void Add(std::string line) override;
    void Delete(int index) override;
    // Puts line before line index (at the end for Count()), in the window at once where the
    // window shows that place. Not while an update is open.
    void Insert(int index, std::string line);
    // Empties the list and the window at once, and gives back the lines it held.
    std::vector<std::string> Clear();
    // Puts lines before the first, in the window at once.
    void Prepend(std::vector<std::string> lines);
    // Puts lines in the place of all, in the window at once (in one go, however many changed),
    // showing the last line as an append does. Not while an update is open.
    void Replace(std::vector<std::string> lines);

    // Between these, added lines wait and reach the window together: one append into a text box
    // costs about as much for one line as for a thousand. Updates nest; the last end flushes.
    void BeginUpdate() { ++updates_; }
    void EndUpdate();
    // Shows the lines that wait, in one append.
    void Flush();
    // The same, as often as a long run's turns should: an append costs more the longer the text
    // already is (the text box lays out every line again), so each waits some times that
    // append's own cost (at most 0.3 s), keeping the appends to a small share of the run however
    // long the list grows. The end of the update shows the rest.
    void FlushInTurn();

  private:
    friend class TMemo;
    TMemo& memo_;
    std::vector<std::string> lines_;
    std::size_t shown_ = 0;  // lines_[0, shown_) are in the window
    int updates_ = 0;
    std::chrono::steady_clock::time_point nextFlush_{};
};

// Keeps a memo's lines waiting for as long as it lives, and shows them when it ends, also when
// an error ends it.
class TMemoUpdate {
  public:
    explicit TMemoUpdate(TMemoLines& lines) : lines_(lines) { lines_.BeginUpdate(); }
    ~TMemoUpdate() { lines_.EndUpdate(); }
    TMemoUpdate(const TMemoUpdate&) = delete;
    TMemoUpdate& operator=(const TMemoUpdate&) = delete;

  private:
    TMemoLines& lines_;
};

class TMemo : public TWinControl {
  public:
    explicit TMemo(TComponent* owner);
    TMemoLines& Lines() { return lines_; }

    bool HasSelection() const;
    // The selected text to the clipboard, as the text box's own Copy does.
    void CopySelection();
    void SelectAll();

  protected:
    CreateParams GetCreateParams() override;
    void CreateWnd() override;
    HBRUSH CtlColor(HDC dc) override;

  private:
    friend class TMemoLines;
    // Shows lines_[0, shown_) in the place of the text.
    void ShowAll();
    std::wstring ShownText() const;
    // Appends lines_[from, end) after the text, as the last lines.
    void AppendToWindow(std::size_t from);
    // Puts lines_[0, count) before the text, which shows lines_[count, shown_).
    void PrependToWindow(std::size_t count);
    void ShowLastLineFromItsStart();
    // Removes line index, which the window shows, with its line break.
    void RemoveFromWindow(std::size_t index);
    // Shows line index, which the window is to show from now on, in its place.
    void InsertIntoWindow(std::size_t index);
    TMemoLines lines_;
};
