/*
 * TStrings is the abstract interface. TStringList keeps its lines in a vector and checks indexes
 * with vector::at, which throws std::out_of_range; a negative index cast to size_t becomes huge,
 * so it throws too.
 */
#pragma once
// An ordered list of UTF-8 strings, duplicates kept.
#include <string>
#include <vector>

class TStrings {
  public:
    virtual ~TStrings() = default;
    virtual int Count() const = 0;
    virtual const std::string& operator[](int index) const = 0;
    virtual void Add(std::string line) = 0;
    virtual void Delete(int index) = 0;
};

class TStringList final : public TStrings {
  public:
    TStringList() = default;
    TStringList(std::initializer_list<std::string> lines) : lines_(lines) {}

    int Count() const override { return static_cast<int>(lines_.size()); }
    const std::string& operator[](int index) const override {
        return lines_.at(static_cast<std::size_t>(index));
    }
    void Add(std::string line) override { lines_.push_back(std::move(line)); }
    void Delete(int index) override {
        // Checked first because erase does not check its position.
        lines_.at(static_cast<std::size_t>(index));  // raises for an index out of range
        lines_.erase(lines_.begin() + index);
    }
    const std::vector<std::string>& Lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
};
