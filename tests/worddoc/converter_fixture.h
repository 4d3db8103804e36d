#pragma once
// A converter on one page of a fresh engine, its current frame a column
// below a one-inch top margin, for the tests of the converter's parts.
#include <gtest/gtest.h>

#include "worddoc/converter/doc_converter.h"
#include "worddoc/props/current_props.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_page.h"

struct ConverterFixture : ::testing::Test {
  void SetUp() override {
    engine = new DocEngine();
    saved = g_DocEngine;
    g_DocEngine = engine;
    DocCurrentPropsReset();
    page = engine->pages->AppendPage();
    page->pageSize.width = 12240;
    column = DocFrameNew(kFrameColumn);
    column->SetRect(1800, 1440, 10440, 14400, 0);
    DocConverterReset(&conv);
    conv.engine = engine;
    conv.page = page;
    conv.frame = column;
  }
  void TearDown() override {
    delete conv.pendingTable;
    conv.pendingTable = nullptr;
    DocFrameDelete(column);
    g_DocEngine = saved;
    delete engine;
  }

  DocEngine* engine = nullptr;
  DocEngine* saved = nullptr;
  DocPage* page = nullptr;
  DocFrame* column = nullptr;
  DocConverter conv{};
};
