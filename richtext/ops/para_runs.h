#pragma once
// Runs of laid-out paragraphs that share a background or a border, for the
// page drawer. Every walk stays on laid-out nodes of one list.
class DocEngine;
class DocFrame;
class DocNode;
class DocNodeList;

// The first node from node on whose paragraph has a background pattern;
// passing a bordered paragraph marks the frame (0x100000).
DocNode* DocEngineNextBackgroundNode(DocEngine* engine, DocFrame* frame, DocNodeList* list, DocNode* node);
// The last node of the run from node whose paragraphs share its background.
DocNode* DocEngineBackgroundRunEnd(DocEngine* engine, DocFrame* frame, DocNodeList* list, DocNode* node);
DocNode* DocEngineNextBorderedNode(DocEngine* engine, DocNodeList* list, DocNode* node);
DocNode* DocEngineBorderRunEnd(DocEngine* engine, DocNodeList* list, DocNode* node);
