#pragma once
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace vlrs {

// The numbers of a submission as the journal keeps them: either each number given as a view, or the
// request's comma-separated number field as it stands, read item by item (trimmed of spaces, empty
// items left out, repeats kept). The field form costs nothing however many numbers it holds.
class SubmissionNumberList {
 public:
  SubmissionNumberList() = default;
  SubmissionNumberList(std::vector<std::string_view> numbers) : views_(std::move(numbers)) {}  // NOLINT
  SubmissionNumberList(std::initializer_list<std::string_view> numbers) : views_(numbers) {}
  static SubmissionNumberList OfField(std::string_view field) {
    SubmissionNumberList list;
    list.field_ = field;
    list.isField_ = true;
    return list;
  }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = const std::string_view&;

    const_iterator() = default;
    reference operator*() const { return current_; }
    pointer operator->() const { return &current_; }
    const_iterator& operator++() {
      advance();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      advance();
      return before;
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }

   private:
    friend class SubmissionNumberList;
    const_iterator(const SubmissionNumberList* list, std::size_t at) : list_(list), at_(at) {}
    void advance();

    const SubmissionNumberList* list_ = nullptr;
    std::size_t at_ = 0;  // views: the index; field: where the next item starts (npos at the end)
    std::string_view current_;
  };

  const_iterator begin() const;
  const_iterator end() const { return {this, isField_ ? std::string_view::npos : views_.size()}; }
  bool empty() const { return begin() == end(); }

  // A text that reads back as a field to the same numbers, given to fn(piece) in pieces: the field
  // as it stands in one piece, or the views joined by ",".
  template <class F>
  void forEachJoinedPiece(F&& fn) const {
    if (isField_) {
      fn(field_);
      return;
    }
    for (std::size_t i = 0; i < views_.size(); ++i) {
      if (i > 0) fn(std::string_view(","));
      fn(views_[i]);
    }
  }
  std::size_t joinedSize() const {
    std::size_t bytes = 0;
    forEachJoinedPiece([&](std::string_view piece) { bytes += piece.size(); });
    return bytes;
  }

 private:
  std::vector<std::string_view> views_;
  std::string_view field_;
  bool isField_ = false;
};

}  // namespace vlrs
