#!/usr/bin/env python3
"""Writes the home scene and the puzzle's stage screen: the scenes "Home" (the choice between the
sand-ball levels and the puzzle) and "Stages" (the same with the stage strip open, where the
puzzle's back button leads), the home canvas, the stage page and the level cell templates.

Run from anywhere; it rewrites the files it owns and nothing else:
    python3 tools/home/make_home_screens.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
INK = [0.231, 0.184, 0.29, 1]
WHITE = [1, 1, 1, 1]


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def rect(amin, amax, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def node(name, components, children=(), active=True):
    n = {"name": name, "layer": 5, "components": components}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    return n


def label(name, text, pos, size, font, colour=WHITE, outline=True, anchor=(0.5, 0.5)):
    text_c = {"type": "Text", "text": text, "fontSize": font, "color": list(colour), "bold": True,
              "alignment": 4}
    if outline:
        text_c.update({"outlineWidth": 3, "outlineColor": INK})
    return node(name, [rect(anchor, anchor, (0.5, 0.5), pos, size), text_c])


def image(name, sprite, pos, size, colour=WHITE, anchor=(0.5, 0.5), raycast=False, aspect=False, children=(),
          active=True):
    img = {"type": "Image", "color": list(colour), "raycastTarget": raycast}
    if sprite:
        img["sprite"] = sprite
    if aspect:
        img["preserveAspect"] = True
    return node(name, [rect(anchor, anchor, (0.5, 0.5), pos, size), img], children, active)


def button(name, pos, size, calls, sprite="ui/button_primary", anchor=(0.5, 0.5), children=(), active=True,
           extra=()):
    return node(name, [rect(anchor, anchor, (0.5, 0.5), pos, size),
                       {"type": "Image", "color": WHITE, "raycastTarget": True, "sprite": sprite},
                       {"type": "Button", "onClick": [{"target": t, "method": m} for t, m in calls]}] + list(extra),
                children, active)


def icon_button(name, icon, pos, calls, sprite, anchor):
    return button(name, pos, [150, 150], calls, sprite, anchor,
                  [image("Icon", "ui/icons/%s@2x" % icon, [0, 6], [84, 84])])


def home_canvas(stages_open):
    picker = "Stages/Container/Picker"
    home = node("Home", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0))], [
        label("Title", "KAVRO", [0, -250], [1000, 230], 200, [1, 0.83, 0.28, 1], anchor=(0.5, 1)),
        label("Tagline", "dig a way, roll them home", [0, -390], [1000, 80], 50, anchor=(0.5, 1)),
        image("Art", "stages/home", [0, 170], [960, 600], aspect=True),
        button("Play", [0, -300], [780, 250], [("", "PlayTapped")], "ui/button_primary", children=[
            label("Text", "PLAY", [0, 34], [740, 110], 92),
            label("Level", "Level 1", [0, -56], [740, 70], 46)]),
        button("Puzzle", [0, -600], [780, 250], [("Stages", "Show")], "ui/button_secondary", children=[
            label("Text", "PUZZLE", [0, 34], [740, 110], 92),
            label("Solved", "", [0, -56], [740, 70], 46)]),
    ])
    container = node("Container", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)),
                                   {"type": "Image", "color": [0.15, 0.11, 0.23, 1], "raycastTarget": True}], [
        label("Title", "PUZZLE STAGES", [0, -110], [760, 110], 70, anchor=(0.5, 1)),
        icon_button("CloseButton", "home", [110, -110], [("Stages", "BackButtonTapped")], "ui/button_secondary",
                    (0, 1)),
        node("Picker", [rect((0, 0), (1, 1), (0.5, 0.5), (0, -10), (0, -440)),
                        {"type": "Image", "color": [1, 1, 1, 0], "raycastTarget": True},
                        {"type": "StagePicker2", "strip": picker + "/Strip",
                         "leftButton": "Stages/Container/LeftArrow", "rightButton": "Stages/Container/RightArrow",
                         "closeButton": "Stages/Container/CloseButton", "pageLabel": "Stages/Container/PageLabel",
                         "pageWidth": 900, "pageGap": 40, "speedFactor": 13}], [
            node("Strip", [rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (10, 1420))])]),
        icon_button("LeftArrow", "arrow_left", [130, 120], [(picker, "LeftButtonTapped")], "ui/button_primary",
                    (0, 0)),
        icon_button("RightArrow", "arrow_right", [-130, 120], [(picker, "RightButtonTapped")], "ui/button_primary",
                    (1, 0)),
        label("PageLabel", "", [0, 120], [400, 90], 56, anchor=(0.5, 0)),
    ], active=stages_open)
    stages = node("Stages", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)),
                             {"type": "StageView", "container": "Stages/Container", "stagePicker": picker,
                              "pagePrefab": "basket/StagePage", "art": "stages/stage_", "artCount": 6,
                              "showOnStart": stages_open}], [container])
    root = {"name": "HomeCanvas", "layer": 5, "components": [
        {"type": "Canvas", "sortingOrder": 10, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
         "expand": True},
        rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)),
        {"type": "MainView", "container": "Home"},
        {"type": "HomeScreen", "playLabel": "Home/Play/Level", "puzzleLabel": "Home/Puzzle/Solved"}],
        "children": [home, stages]}
    return {"format": "kavro-template", "version": 1, "root": root}


def stage_page():
    root = {"name": "StagePage", "layer": 5, "components": [
        rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (900, 1420)),
        {"type": "Image", "color": WHITE, "raycastTarget": False, "sprite": "ui/panel"},
        {"type": "StageScript", "illustration": "Art", "lockImage": "Lock", "stageTitle": "Title",
         "stageBody": "Body", "levelGrid": "Grid", "levelCellPrefab": "basket/LevelCell",
         "nextLevelButton": "PlayStage", "party": "Party", "starSprite": "ui/star_gold",
         "columns": 4, "cellSize": 176, "cellGap": 30}],
        "children": [
            image("Art", "stages/stage_1", [0, -240], [820, 400], anchor=(0.5, 1), aspect=True),
            image("Lock", "ui/icons/lock@2x", [0, -240], [190, 190], anchor=(0.5, 1), active=False),
            node("Party", [rect((0.5, 1), (0.5, 1), (0.5, 0.5), (0, -240), (10, 10))]),
            label("Title", "1. Stage", [0, -500], [860, 90], 62, INK, outline=False, anchor=(0.5, 1)),
            label("Body", "", [0, -572], [860, 60], 40, [0.45, 0.38, 0.52, 1], outline=False, anchor=(0.5, 1)),
            node("Grid", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -630), (820, 640))]),
            button("PlayStage", [0, 110], [520, 150], [("", "NextLevelTapped")], "ui/button_primary", (0.5, 0),
                   [label("Text", "PLAY", [0, 6], [500, 130], 64)], active=False)]}
    return {"format": "kavro-template", "version": 1, "root": root}


def level_cell():
    root = {"name": "LevelCell", "layer": 5, "components": [
        rect((0.5, 1), (0.5, 1), (0.5, 0.5), (0, 0), (176, 176)),
        {"type": "Image", "color": WHITE, "raycastTarget": True, "sprite": "ui/button_neutral"},
        {"type": "Button", "onClick": [{"target": "", "method": "LevelCellButtonTapped"}]},
        {"type": "LevelCellScript", "levelLabel": "Label", "statusImage": "Status", "currentImage": "Current",
         "lockSprite": "ui/icons/lock@2x", "playSprite": "ui/icons/play@2x", "checkSprite": "ui/icons/check@2x",
         "crossSprite": "ui/icons/close@2x",
         "normalColor": [1, 1, 1, 1], "solvedColor": [0.62, 0.9, 0.5, 1], "skippedColor": [1, 0.84, 0.55, 1],
         "lockedColor": [0.62, 0.6, 0.68, 1], "currentColor": [1, 0.86, 0.3, 1],
         "unavailableColor": [0.42, 0.4, 0.46, 1]}],
        "children": [
            image("Current", "ui/star_gold", [62, 62], [64, 64], active=False),
            label("Label", "1", [0, 18], [160, 90], 68, INK, outline=False),
            image("Status", "ui/icons/play@2x", [0, -46], [58, 58], [0.36, 0.3, 0.44, 1])]}
    return {"format": "kavro-template", "version": 1, "root": root}


def scene(name, stages_open):
    note = ("The puzzle's stage strip, open over the home screen" if stages_open
            else "The home screen: the sand-ball levels or the puzzle's stages")
    return {"format": "kavro-scene", "version": 1, "note": note, "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [24, 46, -80],
         "components": [{"type": "Camera", "fieldOfView": 60.0}],
         "children": [{"name": "Backdrop", "template": "Backdrop"}]},
        {"name": "UIManager", "components": [{"type": "UIManager"}]},
        {"name": "HomeCanvas", "template": "screens/%s" % name}]}


def main():
    write("templates/screens/HomeCanvas.json", home_canvas(False))
    write("templates/screens/StagesCanvas.json", home_canvas(True))
    write("templates/basket/StagePage.json", stage_page())
    write("templates/basket/LevelCell.json", level_cell())
    write("scenes/Home.json", scene("HomeCanvas", False))
    write("scenes/Stages.json", scene("StagesCanvas", True))


if __name__ == "__main__":
    main()
