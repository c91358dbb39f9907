// cPartsListBuilder: the list of parts fitted to one car, edited by the rules of the car
// database. A part replaces the fitted parts of its category; a parts set counts through its
// members (sets within sets, expanded in member order); a rival set replaces everything; the
// car's default parts (the members of the first parts set of its record) can be taken out of a
// list and filled back into the categories nothing else covers. It has no user interface: the
// developer car selector drives it from its check boxes, and tests turn a car record's parts
// list into its compact form and back.
//
// Part ids and the car code are 16-bit; every list it hands out ends with exactly one 0xFF00.
// A set met again while it is being expanded (a table whose set holds itself) is not expanded
// a second time; a set the car does not have, and a car without a default set, have no
// members.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct cCarSpec;
struct cCarParts;

class cPartsListBuilder {
public:
  static constexpr uint16_t kNoCar = 0xFFFF;
  // A list given without a length is read up to its terminator.
  static constexpr size_t kToTheEnd = static_cast<size_t>(-1);

  cPartsListBuilder() = default;
  ~cPartsListBuilder() = default;

  // The list emptied, the car code taken.
  void initialize(unsigned short carCode);
  // The car record's car, and its parts list added part by part.
  void initialize(const cCarSpec* spec);
  // No car, an empty list.
  void destroy();

  bool isAvailableParts(unsigned short id) const;
  static bool isDefaultPartsSet(unsigned short id);
  static bool isRivalPartsSet(unsigned short id);
  static bool isTemporaryParts(unsigned short id);

  // Fits the part (or set), replacing what competes with it.
  void addParts(unsigned short id);
  // Every occurrence taken out.
  void removeParts(unsigned short id);
  // Every fitted part and set that competes with the part (or with a member of the set).
  void removeCompetingParts(unsigned short id);
  // Whether an entry of the list (sets through their members) has the part's category.
  bool isCompetingParts(unsigned short id, const unsigned short* list, size_t capacity = kToTheEnd) const;
  // The list's ids appended to out with every set expanded, in order.
  void getPartsArray(const unsigned short* list, std::vector<uint16_t>& out, size_t capacity = kToTheEnd) const;
  // Every default part taken out (exact ids; fitted sets are not expanded).
  void removeDefaultParts();
  // Each default part of a category nothing fitted covers, appended.
  void fillWithDefaultParts();
  // A new parts list: the fitted ids without the temporary part, then 0xFF00.
  std::unique_ptr<uint16_t[]> getSelectedPartsList() const;

  unsigned short getCarCode() const { return usCarCode; }
  const std::vector<uint16_t>& getParts() const { return vecParts; }

private:
  // The member list of set id of the car (a list holding only the terminator when there is
  // none).
  const uint16_t* membersOf(uint16_t id) const;
  const cCarParts* defaultSet() const;
  // The expanded default parts.
  void defaultParts(std::vector<uint16_t>& out) const;
  void expand(const uint16_t* list, size_t capacity, std::vector<uint16_t>& out, std::vector<uint16_t>& open) const;
  bool competes(uint8_t category, const uint16_t* list, size_t capacity, std::vector<uint16_t>& open) const;
  void removeCompeting(uint16_t id, std::vector<uint16_t>& open);

  unsigned short usCarCode = kNoCar;
  std::vector<uint16_t> vecParts;
};
