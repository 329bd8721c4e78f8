#pragma once

// What the toolkit tells assistive tools about a plain-text editor (the caret, the selection, text put in,
// taken out or replaced) counts a place for each seam of a line shown in pieces (ExactPlainText) and gives
// a seam as a line end. For an editor with seams a reader is told in the user's count instead, as its
// questions are answered (TextEditAccessible): places without the seams, the text that came in as the
// reader would now read it. The toolkit tells what went as spaces: every editor that keeps text exactly
// tells the characters that went, as the reader read them. Every other notice goes on as it came. The
// toolkit tells of a change before the editor's own record of its seams takes it in: from a change of text
// in an editor with seams (or one that brings a line end, which may be a seam), the editor's notices go on,
// in order, when the event loop next comes round, none naming a place past the end of the text as it then
// stands.
namespace PiecesNotices {

// Puts the translation in front of the update handler in place now, which then gets what it passes on
// (the platform gets it when there was none). Nothing when the translation is in front already.
void install();

} // namespace PiecesNotices
