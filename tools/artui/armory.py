"""stub"""


def build():
    return []
