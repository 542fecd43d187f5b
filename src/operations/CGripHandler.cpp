/*
 * Keeps the document pointer without owning it; destruction leaves the document alone.
 */
#include "operations/CGripHandler.h"

CGripHandler::CGripHandler(qor::CData* data) : m_data(data) {}

CGripHandler::~CGripHandler() = default;
