#include "platform/com/variant.h"

#include <gtest/gtest.h>

#include "tests/support/outcome.h"

#include <functional>
#include <string>
#include <variant>

namespace kavo::com {
namespace {

using kavo::testing::Outcome;

TEST(Variant, ReadAsAnIntegerRoundsHalvesToEvenAndRefusesWhatIsNoNumber) {
  struct Case {
    Variant in;
    std::variant<std::int16_t, VbError> out;
  };
  const Case cases[] = {
      {Variant(), std::int16_t{0}},
      {Variant(true), std::int16_t{-1}},
      {Variant(std::int32_t{7}), std::int16_t{7}},
      {Variant(2.5), std::int16_t{2}},
      {Variant(3.5), std::int16_t{4}},
      {Variant(-0.5), std::int16_t{0}},
      {Variant(" 12 "), std::int16_t{12}},
      {Variant("1.5e1"), std::int16_t{15}},
      {Variant("&HFFFF"), std::int16_t{-1}},
      {Variant("3x"), VbError::TypeMismatch},
      {Variant(""), VbError::TypeMismatch},
      {Variant(std::int32_t{40000}), VbError::Overflow},
      {Variant(32767.5), VbError::Overflow},
      {Variant(Bytes{1, 2}), VbError::TypeMismatch},
      {Variant(PictureHandle{std::make_shared<Picture>(1, 1)}), VbError::TypeMismatch},
      {Variant(Missing{}), VbError::TypeMismatch},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Outcome<std::int16_t>([&] { return c.in.ToInt16(); }), c.out) << c.in.ToString();
}

TEST(Variant, TextsOfValuesReadAsTheRunTimeWritesThem) {
  EXPECT_EQ(Variant().ToString(), "");
  EXPECT_EQ(Variant(true).ToString(), "True");
  EXPECT_EQ(Variant(std::int16_t{-3}).ToString(), "-3");
  EXPECT_EQ(Variant(0.5).ToString(), "0.5");
  EXPECT_EQ(Variant(-0.0).ToString(), "0");
  EXPECT_EQ(Variant(1e16).ToString(), "1E+16");
  EXPECT_EQ(Variant(1.25e-5).ToString(), "1.25E-05");
  EXPECT_TRUE(Variant("True").ToBool());
  EXPECT_FALSE(Variant("0").ToBool());
  EXPECT_TRUE(Variant(std::int32_t{2}).ToBool());
}

TEST(Variant, UpperBoundsOfByteArraysAndArraysAndNothingElse) {
  EXPECT_EQ(Variant(Bytes(272)).UBound(), 271);
  EXPECT_EQ(Variant(Bytes{}).UBound(), -1);
  std::int32_t geometry[] = {10, 20, 30, 40};
  EXPECT_EQ(Variant(SafeArray::OfLongs(geometry)).UBound(), 3);
  EXPECT_EQ(Variant(SafeArray::OfLongs(geometry, 1)).UBound(), 4);
  EXPECT_EQ(Outcome<std::int32_t>([] { return Variant("abc").UBound(); }), (std::variant<std::int32_t, VbError>(VbError::TypeMismatch)));
  EXPECT_EQ(Variant(SafeArray::OfLongs(geometry)).ToLongs(), (std::vector<std::int32_t>{10, 20, 30, 40}));
}

TEST(SafeArray, TwoDimensionsWithBoundsAndCheckedIndexes) {
  SafeArray a(VarType::String, {Bound{0, 2}, Bound{0, 4}});
  EXPECT_EQ(a.size(), 8u);
  EXPECT_EQ(a.UBound(1), 1);
  EXPECT_EQ(a.UBound(2), 3);
  EXPECT_EQ(a.At({1, 0}).ToString(), "");  // strings start empty, not Empty
  EXPECT_EQ(a.At({1, 0}).Type(), VarType::String);
  a.At({1, 0}) = Variant("gold");
  a.At({0, 3}) = Variant("x");
  EXPECT_EQ(a.Elements()[4].ToString(), "gold");  // the first index varies slowest
  EXPECT_EQ(a.Elements()[3].ToString(), "x");
  for (auto bad : {std::initializer_list<std::int32_t>{2, 0}, {0, 4}, {-1, 0}, {0}})
    EXPECT_EQ(Outcome<int>([&] { a.At(bad); return 0; }), (std::variant<int, VbError>(VbError::SubscriptOutOfRange)));
  EXPECT_EQ(Outcome<int>([&] { return a.UBound(3); }), (std::variant<int, VbError>(VbError::SubscriptOutOfRange)));

  SafeArray longs(VarType::Int32, {Bound{0, 5}});
  EXPECT_EQ(longs.At({4}).ToInt32(), 0);
  EXPECT_EQ(Variant(longs), Variant(SafeArray(VarType::Int32, {Bound{0, 5}})));
}

}  // namespace
}  // namespace kavo::com
