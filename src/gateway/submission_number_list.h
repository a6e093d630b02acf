#pragma once
#include <cstddef>
#include <iterator>
#include <string_view>

namespace vlrs {

// The numbers of a submission as the journal keeps them: the request's comma-separated number field
// as it stands, read item by item (trimmed of spaces, empty items left out, repeats kept). It views
// the field, so it costs nothing however many numbers the field holds.
class SubmissionNumberList {
 public:
  SubmissionNumberList() = default;
  static SubmissionNumberList OfField(std::string_view field) {
    SubmissionNumberList list;
    list.field_ = field;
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
    const_iterator(std::string_view field, std::size_t at) : field_(field), at_(at) {}
    void advance();

    std::string_view field_;
    std::size_t at_ = std::string_view::npos;  // where the next item starts; npos at the end
    std::string_view current_;
  };

  const_iterator begin() const;
  const_iterator end() const { return {field_, std::string_view::npos}; }
  bool empty() const { return begin() == end(); }

  // The field as it stands: a text that reads back to the same numbers.
  std::string_view field() const { return field_; }

 private:
  std::string_view field_;
};

}  // namespace vlrs
