"""One module per creature kind; each exposes frames() -> [(name, draw_fn, w, h)]."""
