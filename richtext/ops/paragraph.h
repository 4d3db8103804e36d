#pragma once
// Walks over the nodes of one paragraph, the list spacing rule, and what a
// node holds (breaks, special content, a list label).
#include <cstdint>

class DocEngine;
class DocNode;
struct DocList;

// Back in reading order to the node that starts the paragraph (or the
// flow's first node).
DocNode* DocNodeParagraphStart(DocNode* node);
// Forward to the node that ends the paragraph (or the flow's last node).
DocNode* DocNodeParagraphEnd(DocNode* node);
// Back to the paragraph's first node without leaving node's list; a node
// that needs layout ends the walk unless the node before it is the list's
// first node and does not end a paragraph.
DocNode* DocNodeParagraphTopInFrame(DocNode* node);
// The node after the nearest node before node (itself included) that does
// not need layout; the flow's first node when every one does.
DocNode* DocNodeLayoutRestartPoint(DocNode* node);
// Drops space before (after) a paragraph that follows (precedes) a list
// paragraph, as the node's flags ask, and clears those flags.
void DocNodeApplyListSpacing(DocNode* node, DocEngine* engine);
// 2 for a page break, 1 for a column break (the last cell looked at first), 0.
int DocNodeBreakKind(const DocNode* node);
// Objects, marks, note references or group bits on the node.
int DocNodeHasSpecial(const DocNode* node);
// The list instance of a node that starts with a list label, else null.
DocList* DocNodeListInstance(DocEngine* engine, const DocNode* node);
