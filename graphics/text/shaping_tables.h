/*
 * Declares constant tables for Arabic letter forms and for composing Vietnamese bases with tone
 * marks.
 */
#pragma once
// Generated shaping tables (shaping_tables.cpp, made by
// tools/text_tables/gen_text_tables.cpp).
#include <cstdint>

constexpr int kArabicLetterCount = 53;
enum : int { kFormFinal = 0, kFormMedial = 1, kFormInitial = 2, kFormIsolated = 3 };
extern const uint16_t kArabicForms[kArabicLetterCount][4];

constexpr int kVietnameseBaseCount = 24;
constexpr int kVietnameseMarkCount = 5;
extern const uint16_t kVietnameseBases[kVietnameseBaseCount];
extern const uint16_t kVietnameseMarks[kVietnameseMarkCount];
// Row and column are the positions found in kVietnameseBases and kVietnameseMarks.
extern const uint16_t kVietnameseTones[kVietnameseBaseCount][kVietnameseMarkCount];
