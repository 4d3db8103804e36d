/*
 * Feeds p:spTree snippets to a DmlShapeTreeReader and checks the nodes it collects: shapes,
 * groups, connectors, graphic frames and pictures. Parsing only stores each node's own values;
 * ApplyTransform on a top-level node then works out positions in twips, and GetTransform or
 * GetOwnRect reads them. For a group, one call on the outermost node also places the nested
 * members. Placeholder data is read back and matched against requested values.
 */
#include <gtest/gtest.h>

#include "ooxml/dml/dml_shape_tree.h"
#include "ooxml/dml_fixture.h"

namespace {

// The reader is itself the root handler, so it sees the spTree element directly. The parse result
// is dropped, which is why the tests check the node count first.
void Read(DmlShapeTreeReader* r, const std::string& body) {
  DmlParseString(std::string("<p:spTree " DML_NS " xmlns:p=\"p\">") + body + "</p:spTree>", r);
}

TEST(DmlShapeTree, ShapeTransformRotationAndFlips) {
  DmlShapeTreeReader r;
  Read(&r, "<p:sp useBgFill=\"1\"><p:nvSpPr><p:cNvPr id=\"2\" name=\"x\"/><p:nvPr><p:ph type=\"obj\" sz=\"half\" orient=\"vert\" idx=\"3\"/></p:nvPr></p:nvSpPr>"
           "<p:spPr><a:xfrm rot=\"5400000\" flipH=\"1\"><a:off x=\"914400\" y=\"457200\"/><a:ext cx=\"1828800\" cy=\"914400\"/></a:xfrm>"
           "<a:prstGeom prst=\"flowChartTerminator\"><a:avLst><a:gd name=\"adj\" fmla=\"val 1\"/></a:avLst></a:prstGeom>"
           "<a:ln w=\"1\"/><a:ln w=\"2\"/><a:noFill/><a:effectLst><a:outerShdw/></a:effectLst></p:spPr>"
           "<p:style><a:lnRef idx=\"2\"><a:schemeClr val=\"accent1\"/></a:lnRef><a:fontRef idx=\"minor\"/></p:style>"
           "<p:txBody><a:bodyPr/><a:p><a:r><a:t>Hi</a:t></a:r></a:p></p:txBody></p:sp>"
           "<p:sp><p:nvSpPr/></p:sp>");
  ASSERT_EQ(r.nodes.Count(), 2);
  DmlShapeNode* n = r.nodes[0];
  EXPECT_EQ(n->kind, 1);
  EXPECT_EQ(n->UsesBackgroundFill(), 1);
  DmlShapeProps* p = n->GetShapeProps();
  ASSERT_TRUE(p);
  // 5400000 is in 60000ths of a degree, so 90.
  EXPECT_EQ(p->x.rotation, 90);
  EXPECT_EQ(p->x.flipH, 1);
  // 255 stands for an attribute that is absent, which keeps it apart from an explicit 0.
  EXPECT_EQ(p->x.flipV, 255);
  EXPECT_EQ(p->GetPresetType(), 116);
  EXPECT_EQ(p->preset->guides.Count(), 1);
  // The first a:ln wins over the second, and its width stays in the file's unit instead of
  // becoming twips.
  EXPECT_EQ(p->line->width, 1);
  EXPECT_EQ(p->noFill, 1);
  EXPECT_EQ(p->effects->effects.Count(), 1);
  ASSERT_EQ(n->GetStyle()->refs.Count(), 2);
  EXPECT_EQ(n->GetStyle()->refs[0]->idx, 2);
  EXPECT_EQ(n->GetStyle()->refs[0]->holder->colour->name, "accent1");
  // A fontRef names its font by word, so the index is kept as text too.
  EXPECT_EQ(n->GetStyle()->refs[1]->idxText, "minor");
  EXPECT_EQ(n->GetTextBody()->paragraphs[0]->runs[0]->text, u"Hi");
  int32_t t = 0, s = 0, i = 0;
  ASSERT_EQ(n->GetPlaceholder(&t, &s, &i), 1);
  EXPECT_EQ(t, 10);
  EXPECT_EQ(s, 2);
  EXPECT_EQ(i, 3);
  EXPECT_EQ(n->placeholder->orientation, 1);
  // The null argument means no enclosing group: the offsets are converted directly, 914400 / 635 =
  // 1440 and 457200 / 635 = 720.
  EXPECT_EQ(n->ApplyTransform(nullptr), 1);
  int32_t off[2], ext[2];
  n->GetTransform(off, ext);
  EXPECT_EQ(off[0], 1440);
  EXPECT_EQ(off[1], 720);
  EXPECT_EQ(ext[0], 2880);
  EXPECT_EQ(ext[1], 1440);
  // Without shape properties.
  DmlShapeNode* bare = r.nodes[1];
  EXPECT_EQ(bare->GetShapeProps(), nullptr);
  EXPECT_EQ(bare->ApplyTransform(nullptr), 0);
  bare->GetTransform(off, ext);
  // The arrays still hold the first shape's numbers, so this shows that GetTransform writes zeros
  // instead of leaving its outputs alone.
  EXPECT_EQ(off[0] | off[1] | ext[0] | ext[1], 0);
  int32_t x, y, cx, cy;
  // A result of 0 means there is no rectangle; the outputs were never set here and must not be
  // read.
  EXPECT_EQ(bare->GetOwnRect(&x, &y, &cx, &cy), 0);
}

TEST(DmlShapeTree, GroupsComposeAndZeroChildExtentIsSafe) {
  DmlShapeTreeReader r;
  // Outer group maps child x 0..2000 onto 0..914400; the inner group maps
  // its child space 0..100 onto 0..1000 of the outer child space.
  Read(&r, "<p:grpSp><p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/>"
           "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"2000\" cy=\"2000\"/></a:xfrm></p:grpSpPr>"
           "<p:sp><p:spPr><a:xfrm><a:off x=\"1000\" y=\"0\"/><a:ext cx=\"1000\" cy=\"1000\"/></a:xfrm></p:spPr></p:sp>"
           "<p:grpSp><p:grpSpPr><a:xfrm><a:off x=\"1000\" y=\"0\"/><a:ext cx=\"1000\" cy=\"1000\"/>"
           "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"100\" cy=\"100\"/></a:xfrm></p:grpSpPr>"
           "<p:sp><p:spPr><a:xfrm><a:off x=\"50\" y=\"50\"/><a:ext cx=\"50\" cy=\"50\"/></a:xfrm></p:spPr></p:sp></p:grpSp>"
           "</p:grpSp>"
           "<p:grpSp><p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/>"
           "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>"
           "<p:cxnSp><p:nvCxnSpPr><p:cNvCxnSpPr><a:stCxn id=\"4\"/><a:endCxn id=\"5\" idx=\"2\"/></p:cNvCxnSpPr></p:nvCxnSpPr>"
           "<p:spPr><a:xfrm><a:off x=\"914400\" y=\"0\"/><a:ext cx=\"914400\" cy=\"0\"/></a:xfrm></p:spPr></p:cxnSp></p:grpSp>");
  ASSERT_EQ(r.nodes.Count(), 2);
  auto* outer = static_cast<DmlGrpSpNode*>(r.nodes[0]);
  ASSERT_EQ(outer->members.Count(), 2);
  // One call on the outer group is enough. The inner group's shape is read below without a call of
  // its own.
  EXPECT_EQ(outer->ApplyTransform(nullptr), 1);
  int32_t off[2], ext[2];
  outer->members[0]->GetTransform(off, ext);
  EXPECT_EQ(off[0], 720);  // 1000 of 2000 across one inch
  EXPECT_EQ(ext[0], 720);
  auto* inner = static_cast<DmlGrpSpNode*>(outer->members[1]);
  inner->members[0]->GetTransform(off, ext);
  // 50 of 100 in the inner group is 1500 of 2000 in the outer one.
  EXPECT_EQ(off[0], 1080);
  EXPECT_EQ(off[1], 360);
  EXPECT_EQ(ext[0], 360);
  auto* zero = static_cast<DmlGrpSpNode*>(r.nodes[1]);
  // A child extent of 0 leaves no ratio to scale by; the group must still succeed, and its members
  // keep their size.
  EXPECT_EQ(zero->ApplyTransform(nullptr), 1);
  auto* cxn = static_cast<DmlCxnSpNode*>(zero->members[0]);
  cxn->GetTransform(off, ext);
  EXPECT_EQ(off[0], 1440);  // one to one: 914400 EMU from the group at 0
  EXPECT_EQ(cxn->startId, 4);
  // stCxn carries no idx, which reads as 0.
  EXPECT_EQ(cxn->startIdx, 0);
  EXPECT_EQ(cxn->endIdx, 2);
}

TEST(DmlShapeTree, FramesPicturesAndPlaceholderMatching) {
  DmlShapeTreeReader r;
  Read(&r, "<p:graphicFrame><p:nvGraphicFramePr><p:nvPr><p:ph type=\"tbl\" idx=\"1\"/></p:nvPr></p:nvGraphicFramePr>"
           "<p:xfrm><a:off x=\"914400\" y=\"914400\"/><a:ext cx=\"914400\" cy=\"914400\"/></p:xfrm>"
           "<a:graphic><a:graphicData uri=\"u\"><mc:AlternateContent xmlns:mc=\"mc\"><mc:Choice><c:chart xmlns:c=\"c\" xmlns:r=\"r\" r:id=\"rId4\"/>"
           "</mc:Choice></mc:AlternateContent></a:graphicData></a:graphic></p:graphicFrame>"
           "<p:pic><p:nvPicPr/><p:blipFill><a:blip/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr/></p:pic>"
           "<p:sp><p:nvSpPr><p:nvPr><p:ph type=\"dt\" sz=\"quarter\" idx=\"9\"/></p:nvPr></p:nvSpPr></p:sp>"
           "<p:sp><p:nvSpPr><p:nvPr><p:ph type=\"body\" idx=\"1\"/></p:nvPr></p:nvSpPr><p:spPr/></p:sp>");
  ASSERT_EQ(r.nodes.Count(), 4);
  auto* f = static_cast<DmlGraphicFrameNode*>(r.nodes[0]);
  // The chart sits inside mc:AlternateContent and mc:Choice, so the reader has to look through
  // both wrappers to find it.
  ASSERT_TRUE(f->data);
  EXPECT_EQ(f->data->kind, 1);
  EXPECT_EQ(f->data->relId, "rId4");
  EXPECT_EQ(f->uri, "u");
  // A frame has its xfrm directly below it rather than in spPr, yet it is placed by the same call,
  // which must come before GetOwnRect.
  f->ApplyTransform(nullptr);
  int32_t x, y, cx, cy;
  ASSERT_EQ(f->GetOwnRect(&x, &y, &cx, &cy), 1);
  EXPECT_EQ(x, 1440);
  EXPECT_EQ(cx, 1440);
  EXPECT_EQ(f->MatchesPlaceholder(15, 0, 1, 0), 1);
  auto* pic = r.nodes[1];
  ASSERT_TRUE(pic->GetBlipFill());
  EXPECT_EQ(pic->GetBlipFill()->stretchFill, 1);
  // The date placeholder has idx 9 and still matches a request for 7.
  EXPECT_EQ(r.nodes[2]->MatchesPlaceholder(6, 5, 7, 0), 1);
  DmlShapeNode* body = r.nodes[3];
  // The spPr is there but has no xfrm, so the position has to come from elsewhere.
  EXPECT_EQ(body->InheritsPosition(), 1);
  EXPECT_EQ(body->MatchesPlaceholder(0, 0, 3, 1), 1);
  // Only the last argument differs from the line above: with 1 a body placeholder of idx 1 matches
  // a request for idx 3, with 0 it does not.
  EXPECT_EQ(body->MatchesPlaceholder(0, 0, 3, 0), 0);
  EXPECT_EQ(body->MatchesPlaceholder(14, 0, 3, 1), 1);
}

}  // namespace
