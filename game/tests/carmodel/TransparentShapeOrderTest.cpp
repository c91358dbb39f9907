// The transparent order of the car object combiner: shader switches, the two insertions, the
// merge of each source that keeps every header's order and picks the fewest switches, the
// entries' headers and places, and the box corners of the combiners' base.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/carmodel/CarObjectCombiner.h"
#include "game/carmodel/TransparentShapeOrder.h"
#include "game/tests/renderer/RenderObjectSupport.h"

namespace {

using renderer_test::ShapeSpec;
using Shapes = std::vector<_sSerial::_sShape*>;

class TransparentShapeOrderTest : public renderer_test::RenderObjectFixture {
protected:
  // A header of shapes named by their letters; each letter's shader and fill is given by a
  // kind: "x", "y", "z" transparent with that shader, "o" opaque, "p" punch-through.
  _sSerial::_sShapeHeader* header(const std::string& name, const std::vector<std::pair<std::string, std::string>>& shapes) {
    std::vector<ShapeSpec> specs;
    for (const auto& [shapeName, kind] : shapes) {
      const unsigned char fill = kind == "o" ? 0 : kind == "p" ? 1 : 2;
      const std::string shader = fill == 2 ? kind : "carDF";
      specs.emplace_back((kind + "_mat").c_str(), fill, shader.c_str(), shapeName.c_str());
    }
    _sSerial::_sSceneDatabase* db = build({name}, {specs});
    _sSerial::_sShapeHeader* h = db->getShapeHeader(0);
    for (int32_t i = 0; i < h->getShapeNumber(); ++i) byName_[h->getShape(i)->getName()] = h->getShape(i);
    return h;
  }
  static iCarObjectCombiner::sSource source(_sSerial::_sShapeHeader* h, uint32_t first, uint32_t count) {
    iCarObjectCombiner::sSource s;
    s.pShapeHeader = h;
    s.ulFirst = first;
    s.ulCount = count;
    return s;
  }
  static iCarObjectCombiner::sSource whole(_sSerial::_sShapeHeader* h) {
    return source(h, 0, static_cast<uint32_t>(h->getShapeNumber()));
  }
  Shapes shapes(const std::string& letters) {
    Shapes out;
    for (char c : letters) out.push_back(byName_.at(std::string(1, c)));
    return out;
  }
  static std::string names(const Shapes& s) {
    std::string out;
    for (const _sSerial::_sShape* shape : s) out += shape->getName();
    return out;
  }
  std::map<std::string, _sSerial::_sShape*> byName_;
};

TEST_F(TransparentShapeOrderTest, ShaderSwitchesAndInsertions) {
  header("h", {{"a", "x"}, {"b", "y"}, {"c", "x"}, {"d", "z"}, {"n", "NULL"}, {"e", ""}});
  struct Count {
    const char* shapes;
    uint32_t switches;
  };
  for (const Count& c : {Count{"", 0}, Count{"a", 1}, Count{"ac", 1}, Count{"abc", 3}, Count{"nab", 2}, Count{"an", 2},
                         Count{"e", 1}, Count{"aacd", 2}}) {
    EXPECT_EQ(carcombine::getShaderSwitchNumber(shapes(c.shapes)), c.switches) << c.shapes;
  }
  struct Insert {
    const char* into;
    int64_t start;
    char shape;
    bool reversed;
    size_t at;
    const char* result;
  };
  const Insert cases[] = {
      {"abd", 0, 'c', false, 0, "cabd"},   // before the first x from 0
      {"abad", 1, 'c', false, 2, "abcad"},  // before the first x from 1
      {"abd", 1, 'c', false, 3, "abdc"},   // no x from 1: appended
      {"", 0, 'c', false, 0, "c"},
      {"abd", 9, 'c', false, 3, "abdc"},    // a start past the end appends
      {"abad", 3, 'c', true, 2, "abcad"},   // the nearest x at or before 3
      {"abd", 0, 'c', true, 0, "cabd"},
      {"bda", 1, 'c', true, 0, "cbda"},     // no x at or before 1: the front
      {"abd", -1, 'c', true, 0, "cabd"},    // a negative start: the front
      {"", 5, 'c', true, 0, "c"},
      {"ab", 7, 'c', true, 0, "cab"},       // a start past the end searches from the last
  };
  for (const Insert& c : cases) {
    SCOPED_TRACE(std::string(c.into) + " " + c.shape + " " + std::to_string(c.start));
    Shapes s = shapes(c.into);
    _sSerial::_sShape* shape = byName_.at(std::string(1, c.shape));
    const size_t at = c.reversed ? carcombine::insertWithShaderNameReversed(s, c.start, shape)
                                 : carcombine::insertWithShaderName(s, static_cast<size_t>(c.start), shape);
    EXPECT_EQ(at, c.at);
    EXPECT_EQ(names(s), c.result);
  }
}

TEST_F(TransparentShapeOrderTest, SourcesMergeKeepingEachHeadersOrder) {
  _sSerial::_sShapeHeader* one = header("one", {{"u", "x"}, {"v", "y"}, {"w", "x"}});
  _sSerial::_sShapeHeader* first = header("first", {{"a", "x"}, {"b", "y"}});
  _sSerial::_sShapeHeader* second = header("second", {{"c", "y"}, {"d", "x"}});
  _sSerial::_sShapeHeader* alone = header("alone", {{"f", "x"}});
  _sSerial::_sShapeHeader* pair = header("pair", {{"g", "y"}, {"h", "x"}});
  _sSerial::_sShapeHeader* solid = header("solid", {{"o1", "o"}, {"o2", "p"}, {"t", "z"}});
  struct Case {
    const char* what;
    std::vector<iCarObjectCombiner::sSource> sources;
    const char* order;
  };
  const Case cases[] = {
      {"a header's own order stays", {whole(one)}, "uvw"},
      // Both candidates of the second source count three switches: the first one wins.
      {"tie keeps the first candidate", {whole(first), whole(second)}, "acbd"},
      // Starting from the second shape gives y, x, x (two switches) against three.
      {"fewer switches win", {whole(alone), whole(pair)}, "ghf"},
      {"opaque and punch-through pass", {source(solid, 0, 2)}, ""},
      {"range past the solid shapes", {source(solid, 0, 3)}, "t"},
      {"count clipped to the header", {source(solid, 2, 50)}, "t"},
      {"no sources", {}, ""},
      {"empty range", {source(one, 1, 0)}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<carcombine::SortShapeInfo> entries;
    carcombine::realignTransparentShape(c.sources, entries);
    Shapes order;
    for (const auto& e : entries) order.push_back(e.pShape);
    EXPECT_EQ(names(order), c.order);
    for (const auto& e : entries) {
      bool held = false;
      for (const auto& s : c.sources) {
        for (uint32_t i = s.ulFirst; i < s.ulFirst + s.ulCount && static_cast<int32_t>(i) < s.pShapeHeader->getShapeNumber(); ++i) {
          held = held || (s.pShapeHeader == e.pShapeHeader && s.pShapeHeader->getShape(i) == e.pShape);
        }
      }
      EXPECT_TRUE(held) << e.pShape->getName();
    }
  }
}

TEST_F(TransparentShapeOrderTest, EntriesCountTheirPlaceFromTheFirstTransparentShape) {
  _sSerial::_sShapeHeader* h = header("h", {{"o", "o"}, {"a", "x"}, {"b", "y"}, {"c", "x"}});
  _sSerial::_sShapeHeader* other = header("other", {{"q", "o"}, {"r", "o"}, {"s", "z"}});
  struct Case {
    std::vector<iCarObjectCombiner::sSource> sources;
    std::vector<std::pair<const char*, int32_t>> entries;  // shape, order
  };
  const Case cases[] = {
      {{source(h, 0, 4)}, {{"a", 0}, {"b", 1}, {"c", 2}}},
      {{source(h, 2, 2)}, {{"b", 0}, {"c", 1}}},
      {{source(h, 0, 4), source(other, 1, 2)}, {{"a", 0}, {"b", 1}, {"c", 2}, {"s", 0}}},
  };
  for (const Case& c : cases) {
    std::vector<carcombine::SortShapeInfo> entries(1);  // entries already there stay
    carcombine::realignTransparentShape(c.sources, entries);
    ASSERT_EQ(entries.size(), c.entries.size() + 1);
    EXPECT_EQ(entries[0].pShape, nullptr);
    for (size_t i = 0; i < c.entries.size(); ++i) {
      SCOPED_TRACE(c.entries[i].first);
      const carcombine::SortShapeInfo& e = entries[i + 1];
      EXPECT_STREQ(e.pShape->getName(), c.entries[i].first);
      EXPECT_EQ(e.pShapeHeader, e.pShape == byName_.at("s") ? other : h);
      EXPECT_EQ(e.slOrder, c.entries[i].second);
    }
  }
}

TEST_F(TransparentShapeOrderTest, BoxCornersGoThroughTheMatrix) {
  _sSerial::_sShapeHeader* h = header("box", {{"a", "x"}});
  h->BBoxCenter = {1, 2, 3};
  h->BBoxSize = {2, 4, 6};
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  m.m[0][3] = 10;  // a shift along x
  iCarObjectCombiner combiner;
  const float expected[8][3] = {{0, 4, 0}, {0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 4, 6}, {0, 0, 6}, {2, 0, 6}, {2, 4, 6}};
  for (uint32_t corner = 0; corner < 8; ++corner) {
    const _sSerial::_sVector3d p = combiner.getBBoxPosition(h, corner, m);
    EXPECT_FLOAT_EQ(p.x, expected[corner][0] + 10) << corner;
    EXPECT_FLOAT_EQ(p.y, expected[corner][1]) << corner;
    EXPECT_FLOAT_EQ(p.z, expected[corner][2]) << corner;
  }
  const _sSerial::_sVector3d none = combiner.getBBoxPosition(h, 8, m);
  EXPECT_FLOAT_EQ(none.x, 10);
  // Both operations empty the source list.
  combiner.sources.push_back(source(h, 0, 1));
  combiner.initialize();
  EXPECT_TRUE(combiner.sources.empty());
  combiner.sources.push_back(source(h, 0, 1));
  combiner.destroy();
  EXPECT_TRUE(combiner.sources.empty());
}

}  // namespace
