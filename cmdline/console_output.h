#pragma once
// Where a command's lines go. A console gets UTF-16 through WriteConsoleW, so every character
// shows whatever the console's code page; a file or a pipe gets UTF-8 without a byte-order mark
// and CRLF line ends, which any script and any editor reads.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_identity.h"

class TCommandOutput {
  public:
    virtual ~TCommandOutput() = default;
    // One line each, UTF-8 (names WTF-8), without its line end.
    virtual void Out(std::string_view line) = 0;
    virtual void Err(std::string_view line) = 0;
    // The files the lines go to, where they go to files (none for a console or a pipe).
    virtual std::vector<TFileIdentity> OutputFiles() const { return {}; }
};

// One standard handle, looked at once: a console, a file or pipe, or nothing usable.
class TStandardStream {
  public:
    explicit TStandardStream(HANDLE handle);

    bool Usable() const { return kind_ != Kind::None; }
    // The file the handle writes to, if it is one.
    std::optional<TFileIdentity> File() const;
    // False when the line could not be written (a closed pipe, a full disk).
    bool WriteLine(std::string_view line);

  private:
    enum class Kind { None, Console, Bytes };
    bool WriteBytes(const char* data, std::size_t size);

    HANDLE handle_;
    Kind kind_;
};

// The process's standard output and standard error. A line that finds no usable handle is kept
// for the caller to show some other way.
class TStandardOutput final : public TCommandOutput {
  public:
    TStandardOutput(HANDLE out, HANDLE err) : out_(out), err_(err) {}
    // The console program's own handles.
    TStandardOutput();

    void Out(std::string_view line) override { Write(out_, line); }
    void Err(std::string_view line) override { Write(err_, line); }
    std::vector<TFileIdentity> OutputFiles() const override;

    // A write to a usable handle failed: output was lost, which the exit code must tell.
    bool WriteFailed() const { return writeFailed_; }
    // Lines, of both kinds, that had nowhere to go.
    const std::vector<std::string>& Undelivered() const { return undelivered_; }

  private:
    void Write(TStandardStream& stream, std::string_view line);

    TStandardStream out_, err_;
    bool writeFailed_ = false;
    std::vector<std::string> undelivered_;
};
