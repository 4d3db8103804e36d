#pragma once
// Vertical alignment of a frame's laid-out lines inside the frame: top,
// centre or bottom by the frame's alignment bits, carrying the objects
// anchored in those lines along.
class DocEngine;
class DocFrame;

// Vertical alignment: (flags >> 2) & 3, 0 top, 1 centre, 2 bottom, 3 top.
void DocFrameAlignContent(DocEngine* engine, DocFrame* frame);
// The first line back at the top inset; withAnchors moves the anchored
// objects too. 1 when lines moved.
int DocFrameAlignContentToTop(DocEngine* engine, DocFrame* frame, int withAnchors);
